// SPDX-License-Identifier: LGPL-3.0-or-later
// The connections a ready layer holds to its widget's relay signals while it is active.
#ifndef ZARN_IO_INTERNAL_RELAY_CONNECTIONS_H
#define ZARN_IO_INTERNAL_RELAY_CONNECTIONS_H

#include <QList>
#include <QMetaObject>
#include <QObject>

namespace ZARN {
namespace internal {

/*!
  Connections to a widget's relay signals (s_mousePressEvent(), s_keyPressEvent(), s_event() ...), which
  the widget emits for every event before it serves its layers, also while a navigation tool eats events.
  A ready layer that must act whatever tool is on takes its events from them while it is active and
  overrides none of the layer handlers, so each event is handled once. Dropping a connection whose widget
  is gone is harmless.
*/
class Relay_connections
{
public:
    ~Relay_connections() { drop(); }
    /// Holds \a c until drop().
    Relay_connections& operator<<(const QMetaObject::Connection& c)
    {
        held.append(c);
        return *this;
    }
    /// Disconnects everything held.
    void drop()
    {
        for (const QMetaObject::Connection& c : held)
            QObject::disconnect(c);
        held.clear();
    }

private:
    QList<QMetaObject::Connection> held;
};

} // namespace internal
} // namespace ZARN

#endif
