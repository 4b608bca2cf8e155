// SPDX-License-Identifier: LGPL-3.0-or-later
#include <ZARN/Kinetic/IO/internal/Qt_window_2.h>

#include <ZARN/IO/Qt_widget_standard_toolbar.h>
#include <ZARN/Kinetic/IO/internal/Qt_widget_2_core.h>
#include <ZARN/Kinetic/IO/internal/pixmaps.h>

#include <QIcon>
#include <QPixmap>
#include <QToolButton>

namespace ZARN {
namespace Kinetic {
namespace internal {

namespace {

// One playback button. The image is the address of the exported pointer, which is only set when the
// library is loaded; a null slot stands for printing the widget.
struct Playback_button
{
    const char* label;
    const char* const* const* image;
    void (Qt_core::*slot)();
};

const Playback_button playback_buttons[] = {
    {"Play", &play_xpm, &Qt_core::play_button},
    {"Pause", &pause_xpm, &Qt_core::pause_button},
    {"Stop", &stop_xpm, &Qt_core::stop_button},
    {"Play to", &play_to_xpm, &Qt_core::play_to_button},
    {"Play through", &play_through_xpm, &Qt_core::play_through_button},
    {"Reverse", &reverse_xpm, &Qt_core::reverse_button},
    {"Faster", &faster_xpm, &Qt_core::faster_button},
    {"Slower", &slower_xpm, &Qt_core::slower_button},
    {"Print", &print_xpm, nullptr},
};

} // namespace

Qt_window_2::Qt_window_2(int xmin, int xmax, int ymin, int ymax)
    : QMainWindow(nullptr), _std_toolbar(nullptr), widget_(nullptr)
{
    // core_ is complete here, before the widget and the buttons that reach it exist.
    widget_ = new Qt_widget_2_core(this);
    setCentralWidget(widget_);
    resize(800, 800);
    widget_->show();
    widget_->set_window(xmin, xmax, ymin, ymax, false);

    _std_toolbar = new Qt_widget_standard_toolbar(widget_, this, "toolbar");
    addToolBar(Qt::TopToolBarArea, _std_toolbar);

    for (const Playback_button& b : playback_buttons) {
        const QString label = QString::fromLatin1(b.label);
        auto* button = new QToolButton(_std_toolbar);
        button->setIcon(QIcon(QPixmap(*b.image)));
        button->setText(label);
        button->setToolTip(label);
        button->setObjectName(label);
        if (b.slot)
            connect(button, &QToolButton::clicked, &core_, b.slot);
        else
            connect(button, &QToolButton::clicked, widget_, &Qt_widget::print_to_ps);
        _std_toolbar->addWidget(button);
    }
}

} // namespace internal
} // namespace Kinetic
} // namespace ZARN
