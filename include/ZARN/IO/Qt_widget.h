// SPDX-License-Identifier: LGPL-3.0-or-later
// The 2D drawing widget: shows a rectangle of the real plane (the world window) on its pixels, draws into an
// off-screen pixmap through one painter, and serves the interaction layers attached to it.
#ifndef ZARN_IO_QT_WIDGET_H
#define ZARN_IO_QT_WIDGET_H

#include <ZARN/IO/internal/Misuse_check.h>
#include <ZARN/IO/zarn_qt3_export.h>

#include <ZARN/Bbox_2.h>
#include <ZARN/Color.h>
#include <ZARN/Object.h>
#include <ZARN/Point_style.h>

#include <QBrush>
#include <QColor>
#include <QEvent>
#include <QKeyEvent>
#include <QList>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTransform>
#include <QWheelEvent>
#include <QWidget>

#include <memory>

class QPagedPaintDevice;
class QPixmap;
class QPrinter;

namespace ZARN {

class Qt_widget_layer;
class Qt_widget_standard_toolbar;
class Qt_widget_wheel_zoom;
namespace internal {
struct Picture_export;
class Overlay_refresh;
class Shifted_picture;
class Test_access;
} // namespace internal

/// The painter's raster operation: CompositionMode_SourceOver copies, RasterOp_SourceXorDestination
/// draws so that drawing the same thing twice gives the original pixels back.
using RasterOp = QPainter::CompositionMode;

/*!
  The 2D drawing widget: shows a rectangle of the real plane, the world window, on its pixels.

  Everything is drawn into an off-screen pixmap through one painter, and the pixmap is copied to the
  screen when no lock is held.

  Hosts draw their scene in slots connected to redraw_on_back(), custom_redraw() and redraw_on_front(), or
  in layers (Qt_widget_layer) attached with attach(); redraw() runs them all. Each change of the window
  through set_window(), set_center(), zoom() or move_center() redraws and then emits rangesChanged(), which
  a Qt_widget_history records.

  Pixel coordinates are the widget's own, in logical pixels: column 0 is the left edge and shows \c xmin,
  row 0 is the top edge and shows \c ymax. World y grows upwards.

  The scales are computed at the first show, not before: until then set_center() and zoom() leave the
  window alone and the conversions are meaningless. A show that computes the scales also redraws, since
  the window changes and resizes made while hidden drew nothing. The window must satisfy xmin < xmax and ymin < ymax;
  a degenerate or non-finite window gives infinite or NaN scales, and the pixel conversions then saturate
  to the int range (NaN gives 0) instead of being undefined.

  The widget never deletes a layer. A layer that is destroyed while it stands in one of the lists is taken
  out of them, so no event or redraw reaches it afterwards.

  Layers come in three kinds, and each event reaches them in one order (see attach(), attach_navigation()
  and the Event routing handlers): a host's ordinary layers, in \c qt_layers; the standard toolbar's
  navigation tools, standard layers that eat events while active; and ready layers (Qt_widget_wheel_zoom,
  Qt_widget_middle_button_pan, Qt_widget_keyboard_navigation, Qt_widget_pinch_zoom, or a host's own),
  standard layers that eat none, attached with attach_navigation(). One event e:
  1. s_event(e), to the host's slots;
  2. the handler of e's kind: its relay signal (s_mousePressEvent() ...), then the handler of every active
     ordinary layer in attachment order, unless an active navigation tool eats events, then the handler
     of every active standard layer, tools and ready layers alike, in the order they were attached;
  3. event(e) of the same layers, in the same order.
  So a ready layer acts whatever tool is on, after the host's layers, and withholds nothing from them.

  What a host may do from its handlers and slots, and what it gets when it breaks a rule (each refusal is
  a warning of the logging category "zarn.qt3" naming the class and the call, which QT_LOGGING_RULES can
  silence, and the widget goes on working):
  - A layer's handler, or a slot of a relay signal or of s_event(), may delete the widget, or the window
    that holds it. The widget notices, stops the dispatch of that event at once and touches nothing more:
    the layers after it do not get the event.
  - A slot of the drawing signals (redraw_on_back(), custom_redraw(), redraw_on_front()) or a layer's draw()
    may delete the widget or its window as well: the drawing stops, and redraw() or the window change that
    asked for it returns without touching the widget and without announcing the window.
  - A receiver of rangesChanged() may delete the widget, or the window that holds it, too, whatever made
    the change: set_window(), set_center(), zoom(), move_center(), a history step, a toolbar button, a
    tool's or a ready layer's drag, notch or key. The call that announced the window returns without
    touching the widget, nor the layer, toolbar or history whose action it was, and the receivers after it
    are not called; a widget made afterwards works as any.
  - A layer belongs to the widget it is attached to while that widget lives. Attaching it to another
    widget meanwhile is refused; it stays with its first widget. Once the first is destroyed, the layer
    may be attached again.
  - redraw() called while the widget draws (from a layer's draw(), from a slot of redraw_on_back(),
    custom_redraw() or redraw_on_front(), or during a print or an export) is ignored, as is a print or an
    export started then; the drawing under way goes on. A slot that needs another picture asks for it once
    the drawing is over, for example with a queued call of redraw().
  - A receiver of rangesChanged() may change the window again, for example to keep the view inside a box:
    the change is applied and drawn at once and the receivers still to come see it, but it is not announced
    again (a new announcement from inside the old one would never end). A connected history records the
    window in force when its save() runs: a receiver connected before the history changes what it
    records, one connected after it changes the window without a new entry.
  - Every public operation that draws or changes state runs on the widget's thread only. Called from
    another thread it does nothing; the first such call warns. The painter and the pixmap that
    get_painter() and get_pixmap() hand out belong to that thread as well, unchecked.
  - Qt does not carry exceptions through its event loop, but an exception that host code (a slot, a
    layer's draw()) throws inside a call the host makes itself and catches around it, such as redraw() or
    export_picture() within a try, leaves the widget sound: the lock that the drawing took is released,
    get_painter() answers the pixmap's painter again and a later redraw() draws as usual. The exception
    goes on to the host; the picture holds what was drawn before it.
*/
class ZARN_QT3_EXPORT Qt_widget : public QWidget
{
    Q_OBJECT

public:
    /// A widget showing -1 to 1 by -1 to 1 on a white background, with a black pen 2 pixels wide.
    /// \a name becomes the object name; the window title is "ZARN::Qt_widget".
    explicit Qt_widget(QWidget* parent = nullptr, const char* name = nullptr);
    /// Leaves the layers alone: the widget never owns them.
    ~Qt_widget() override;

    /// Shows x_min to x_max by y_min to y_max: exactly, each axis with its own scale, when \a const_ranges
    /// is true; otherwise with one scale for both axes, widened to fill the widget.
    void set_window(double x_min, double x_max, double y_min, double y_max, bool const_ranges = false);
    /// Multiplies both scales by \a ratio (above 1 magnifies) about the centre of the window.
    void zoom(double ratio);
    /// Multiplies both scales by \a ratio and puts the world point (\a xc, \a yc) at the centre.
    void zoom(double ratio, double xc, double yc);
    /// Pans by a distance in world units.
    void move_center(double distx, double disty);
    /// Puts the world point (\a x, \a y) at the centre at the present scales.
    void set_center(double x, double y);
    /// Sets the x scale (pixels per world unit) alone; the window follows at the next set_center() or
    /// zoom(), and nothing is redrawn now.
    void set_x_scale(double s)
    {
        if (misuse.on_own_thread(*this, "set_x_scale"))
            xscal = s;
    }
    /// Sets the y scale alone, as set_x_scale() does for x.
    void set_y_scale(double s)
    {
        if (misuse.on_own_thread(*this, "set_y_scale"))
            yscal = s;
    }

    /// Left edge of the effective window, the one shown: after fitting, not necessarily what
    /// set_window() asked for.
    double x_min() const { return xmin; }
    /// Right edge of the effective window.
    double x_max() const { return xmax; }
    /// Bottom edge of the effective window.
    double y_min() const { return ymin; }
    /// Top edge of the effective window.
    double y_max() const { return ymax; }
    /// Pixels per world unit along x.
    double x_scal() const { return xscal; }
    /// Pixels per world unit along y.
    double y_scal() const { return yscal; }

    /// The present size: the widget prefers whatever size it has.
    QSize sizeHint() const override;

    /// World x of pixel column \a x; below one pixel per unit a whole number of units from xmin.
    double x_real(int x) const;
    /// World y of pixel row \a y; below one pixel per unit a whole number of units from ymax.
    double y_real(int y) const;
    /// x_real(int) converted to the number type \a FT, stored in \a result.
    template <class FT>
    void x_real(int x, FT& result) const
    {
        result = static_cast<FT>(x_real(x));
    }
    /// y_real(int) converted to the number type \a FT, stored in \a result.
    template <class FT>
    void y_real(int y, FT& result) const
    {
        result = static_cast<FT>(y_real(y));
    }
    /// A distance of \a d pixels in world units along x.
    double x_real_dist(double d) const;
    /// A distance of \a d pixels in world units along y.
    double y_real_dist(double d) const;
    /// How far the screen shows the picture moved from its place, in pixels: during a live pan drag the
    /// drag's offset, else null. The screen's pixel p then shows the picture's pixel p - shown_shift().
    QPoint shown_shift() const;
    /// Pixel column of world x, truncated toward zero.
    int x_pixel(double x) const;
    /// Pixel row of world y, truncated toward zero.
    int y_pixel(double y) const;
    /// Pixel column of world x, not truncated: x_pixel() is this value truncated. Qt draws at such
    /// sub-pixel positions, so a host drawing by hand loses nothing to rounding at any zoom.
    double x_pixel_exact(double x) const { return (x - xmin) * xscal; }
    /// Pixel row of world y, not truncated: y_pixel() is this value truncated.
    double y_pixel_exact(double y) const { return -((y - ymax) * yscal); }
    /// The mapping of x_pixel_exact() and y_pixel_exact() as a transform (equal up to the last bits).
    QTransform world_to_pixel() const { return QTransform(xscal, 0, 0, -yscal, -xmin * xscal, ymax * yscal); }
    /// A world distance along x in pixels, truncated toward zero.
    int x_pixel_dist(double d) const;
    /// A world distance along y in pixels, truncated toward zero and not negated.
    int y_pixel_dist(double d) const;

    /// The painter all drawing goes through: open on the pixmap, or on the page while a print or an export
    /// runs. The drawing state below reads and writes this painter. Taking it counts as drawing: the next
    /// refresh copies the whole pixmap, not only a tool's overlay. So does drawing through a reference kept
    /// from an earlier call: between refreshes the painter keeps what it is given to draw, and the pixmap
    /// gets it before anything reads the pixmap or refreshes the screen.
    QPainter& get_painter();
    /// The off-screen picture, with everything drawn so far; its device pixel ratio is the widget's.
    QPixmap& get_pixmap();
    /// The identity matrix given to the painter at construction; changes reach the painter only when the
    /// caller sets the matrix on it again.
    QTransform& get_matrix() { return *matrix; }

    /// Defers screen refreshes until the matching unlock(); locks nest.
    void lock()
    {
        if (misuse.on_own_thread(*this, "lock"))
            ++Locked;
    }
    /// Releases one lock (never below 0) and refreshes the screen if none is left.
    void unlock();
    /// Copies the pixmap to the screen now, unless a lock is held.
    void do_paint();
    /// Fills the pixmap with the background colour; the screen is not refreshed.
    void clear();

    /// The pen's colour (black at construction).
    QColor color() const;
    /// Changes the pen's colour only; its width and style stay.
    void setColor(const QColor& c);
    /// setColor() with a core colour; alpha is ignored.
    void setColor(const Color& c) { setColor(ZARN2Qt_Color(c)); }
    /// The colour clear() fills with (white at construction).
    QColor backgroundColor() const;
    /// Sets the background and clears the pixmap to it, without redrawing and without a screen refresh.
    void setBackgroundColor(const QColor& c);
    /// setBackgroundColor() with a core colour; alpha is ignored.
    void setBackgroundColor(const Color& c) { setBackgroundColor(ZARN2Qt_Color(c)); }
    /// The brush's colour, also while filling is off.
    QColor fillColor() const;
    /// Fills closed shapes with \a c from now on.
    void setFillColor(const QColor& c);
    /// setFillColor() with a core colour; alpha is ignored.
    void setFillColor(const Color& c) { setFillColor(ZARN2Qt_Color(c)); }
    /// Whether closed shapes are filled: false after noFill() or setFilled(false).
    bool isFilled() const;
    /// Switches filling off, or on again with the brush that setFilled(false) or noFill() put aside last.
    void setFilled(bool filled);
    /// The pen's width in pixels (2 at construction).
    unsigned int lineWidth() const;
    /// Sets the pen's width in pixels; its colour and style stay.
    void setLineWidth(unsigned int w);
    /// Size of point markers in pixels (4 at construction). The widget only keeps it: drawing code reads it.
    unsigned int pointSize() const { return _pointSize; }
    /// Sets the size of point markers in pixels; nothing is redrawn.
    void setPointSize(unsigned int s)
    {
        if (misuse.on_own_thread(*this, "setPointSize"))
            _pointSize = s;
    }
    /// Style of point markers (DISC at construction); kept for drawing code, as pointSize() is.
    PointStyle pointStyle() const { return _pointStyle; }
    /// Sets the style of point markers; nothing is redrawn.
    void setPointStyle(PointStyle s)
    {
        if (misuse.on_own_thread(*this, "setPointStyle"))
            _pointStyle = s;
    }
    /// The painter's raster operation (copy at construction).
    RasterOp rasterOp() const;
    /// Sets the raster operation of the painter in use; exclusive-or drawing is undone by drawing again.
    void setRasterOp(RasterOp op);

    /// Sets the pen colour; alpha is ignored.
    Qt_widget& operator<<(const Color& c);
    /// Sets the point style, as setPointStyle() does.
    Qt_widget& operator<<(const PointStyle& s);

    /// Attaches an ordinary (host) layer and activates it. Nothing is redrawn. A layer attached to another
    /// widget that still lives is refused with a warning and stays there.
    void attach(Qt_widget_layer* layer);
    /*!
      Attaches a ready layer: a standard layer that eats no events, served after the ordinary layers and
      beside the navigation tools, in attachment order, whatever tool is on. The way to attach
      Qt_widget_wheel_zoom, Qt_widget_middle_button_pan, Qt_widget_keyboard_navigation and
      Qt_widget_pinch_zoom, and a host's own layers that must act under the tools. Setting the layer's
      does_eat_events afterwards makes it a tool that silences the ordinary layers while active, as the
      toolbar's are.

      A standard layer cannot be detached: to switch it off, deactivate() it; to remove it, delete it.
      A layer switched on before it has a widget (never attached, or its widget destroyed) is switched off
      first and then attached as an inactive one, so that its activating() runs with the widget: its
      receivers hear deactivated() once and activated() twice. A layer refused as attach() refuses it is
      left as it was.
    */
    void attach_navigation(Qt_widget_layer* layer);
    /// Removes the first entry of \a layer from the ordinary layers; the layer stays active and bound.
    /// A layer that is not attached is ignored; a standard layer cannot be detached, and is refused with
    /// a warning.
    void detach(Qt_widget_layer* layer);

    /// Hands \a obj to the host through new_zarn_object().
    void new_object(Object obj);

    /*!
      Prints the picture on \a device without a dialog: a QPrinter the host set up (a print preview's
      printer, a batch print, "Print to PDF"), a QPdfWriter, any paged device. The page shows what the
      screen shows after a redraw(), without the navigation tools' overlays: the same drawing, starting from
      the screen's drawing state (pen, brush, font, background, raster operation), on the background colour.
      It has the widget's physical size on the screen (the device's resolution against the screen's logical
      one), scaled down to the device's paintable area, keeping its aspect, when it is larger, and clipped to
      the picture. Drawing code draws in widget pixels as on the screen: the device's painter does the
      scaling, and get_painter() and the drawing state answer that painter meanwhile; the pixmap and the
      screen's drawing state are not touched. Returns false, with nothing drawn, when the widget draws
      already or is called from another thread (both warn), or when no painter can begin on \a device (an
      output file that cannot be opened, say).
    */
    bool print(QPagedPaintDevice& device);

    /// Asks a connected view history to record the present window.
    void add_to_history()
    {
        if (misuse.on_own_thread(*this, "add_to_history"))
            emit internal_add_to_history();
    }
    /// Asks a connected view history to forget every window.
    void clear_history()
    {
        if (misuse.on_own_thread(*this, "clear_history"))
            emit internal_clear_history();
    }

signals:
    /// \name Relay signals
    /// The handler of the same name emits its signal with the event before any layer sees the event,
    /// also while a navigation tool eats events. The event is Qt's and lives only during the call. They are
    /// the host's: no layer of the library listens to them, each takes its events in its handlers.
    ///@{

    /// Emitted by the handler of the same name with its event, before any layer sees it.
    void s_mousePressEvent(QMouseEvent* e);
    void s_mouseReleaseEvent(QMouseEvent* e);
    void s_mouseMoveEvent(QMouseEvent* e);
    /// Declared for compatibility; never emitted.
    void s_paintEvent(QPaintEvent* e);
    /// Declared for compatibility; never emitted.
    void s_resizeEvent(QResizeEvent* e);
    void s_wheelEvent(QWheelEvent* e);
    void s_mouseDoubleClickEvent(QMouseEvent* e);
    void s_keyPressEvent(QKeyEvent* e);
    void s_keyReleaseEvent(QKeyEvent* e);
    void s_enterEvent(QEvent* e);
    void s_leaveEvent(QEvent* e);
    /// Every event that reaches the widget, paint, resize and timer events included, before Qt handles it.
    void s_event(QEvent* e);
    ///@}

    /// \name Drawing signals
    /// A receiver draws through get_painter(), in pixel coordinates. It may not redraw (see above), and it
    /// may delete the widget or the window that holds it: the drawing stops there, and the call that asked
    /// for the picture (redraw() or a change of the window) returns touching nothing of the widget; a
    /// window change is then not announced.
    ///@{

    /// During a redraw: after the layers, before redraw_on_front().
    void custom_redraw();
    /// During a redraw: last, over everything else.
    void redraw_on_front();
    /// During a redraw: first, under the layers.
    void redraw_on_back();
    ///@}

    /// A new object handed over by new_object(); each receiver gets its own handle to the shared object.
    void new_zarn_object(ZARN::Object obj);
    /// The effective window was set anew (not emitted for resizes). A receiver may read the window, set it
    /// again (not announced again: the receivers after it see it in force), ask for a redraw, or delete the
    /// widget or the window that holds it: whatever changed the window then returns without touching the
    /// widget, and the receivers after it are not called (see the class comment).
    void rangesChanged();

    /// \name History requests
    /// What back(), forth(), add_to_history() and clear_history() ask of a connected Qt_widget_history;
    /// nothing happens when none is connected.
    ///@{

    /// The request of back(), forth(), add_to_history() or clear_history() of the same name.
    void internal_back();
    void internal_forth();
    void internal_add_to_history();
    void internal_clear_history();
    ///@}

public slots:
    /// Opens the printer dialog and, if confirmed, prints the picture as print() does. The settings
    /// chosen stay in force for the next print.
    void print_to_ps();
    /// Clears the pixmap and draws everything: redraw_on_back(), the active ordinary layers,
    /// custom_redraw(), redraw_on_front(), and last the active standard layers (the navigation tools, whose
    /// pending drags' overlays lie over the whole picture); then refreshes the screen unless a lock is held.
    /// Does nothing while the widget is hidden. Called while the widget draws, it warns and does nothing.
    virtual void redraw();
    /// Asks a connected view history to step back; true says the request was passed on.
    bool back();
    /// Asks a connected view history to step forward; true says the request was passed on.
    bool forth();

protected:
    /// The drawing part of print_to_ps(): print(\a printer), for subclasses written against it.
    void render_to_printer(QPrinter& printer);

    /// \name Drawing passes
    /// For a subclass that overrides redraw(): check with may_draw() first, then draw inside a
    /// Drawing_pass, so that the rules of redraw() hold.
    ///@{

    /// Whether \a call may draw now: on the widget's thread and not while the widget draws already; warns
    /// naming \a call when not.
    bool may_draw(const char* call);
    /// Lets the active standard layers (the navigation tools) draw, over all of the picture, as the last
    /// step of a redraw: a pending drag's overlay comes back. A subclass whose picture is its own (its own
    /// draw_picture()) calls it after drawing when asked for the tools. Returns false when the widget was
    /// destroyed meanwhile.
    bool draw_standard_layers();
    /*!
      One drawing of the whole picture, for as long as it lives: the widget is marked as drawing and holds a
      lock. Its end releases the lock, which refreshes the screen if none is left, on every way out, a host's
      exception included; if the widget was destroyed meanwhile (a slot or a layer deleted it), it touches
      nothing. The pass of a print or an export (to \a page) makes get_painter() answer \a page while it
      lives and ends without a refresh: the pixmap and the screen are as they were.
    */
    class ZARN_QT3_EXPORT Drawing_pass
    {
    public:
        /// A pass that draws into the pixmap.
        explicit Drawing_pass(Qt_widget& w) : Drawing_pass(w, nullptr) {}
        /// A pass that draws on \a page, open and set up by the caller, which must outlive the pass.
        Drawing_pass(Qt_widget& w, QPainter* page);
        ~Drawing_pass();
        Drawing_pass(const Drawing_pass&) = delete;
        Drawing_pass& operator=(const Drawing_pass&) = delete;
        /// False once the widget is gone: nothing of it may be touched then.
        bool widget_lives() const { return !alive.isNull(); }

    private:
        QPointer<Qt_widget> alive;
        QPainter* page;
    };
    ///@}

    /// Emits s_event(), lets QWidget::event() call the handlers below, then offers the event to the active
    /// layers' event() as the handlers do; returns true for every event. A mouse press thus reaches an
    /// active layer twice: through its mousePressEvent(), then through its event().
    bool event(QEvent* e) override;
    /// \name Event routing
    /// Each handler emits the relay signal of its name, then calls the same handler of every active
    /// ordinary layer (unless an active standard layer eats events) and after them of every active
    /// standard layer, each list in attachment order. QWidget's handler is not called, and the event's
    /// accepted state stays as Qt set it.
    ///@{

    /// Emits the relay signal of the same name, then hands the event to the active layers.
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    ///@}
    /// Copies the pixmap to the screen where the event asks for it; during a live pan drag the whole pixmap,
    /// shifted, with the uncovered strips in the background colour. Nothing is drawn into the pixmap here.
    void paintEvent(QPaintEvent* e) override;
    /// Gives the pixmap the new size, fits the requested window to it again and redraws; rangesChanged()
    /// is not emitted.
    void resizeEvent(QResizeEvent* e) override;
    /// At the first show after window changes made while hidden, computes the deferred scales and redraws.
    void showEvent(QShowEvent* e) override;
    /// Shows the picture in place again: a live pan drag is given up, since the hidden window takes no more
    /// of its events.
    void hideEvent(QHideEvent* e) override;

private:
    friend class Qt_widget_standard_toolbar;
    friend struct internal::Picture_export;
    friend class internal::Overlay_refresh;
    friend class internal::Shifted_picture;
    // The wheel zoom asks whether a tool holds a drag (Qt_widget_wheel_zoom::drag_pending()).
    friend class Qt_widget_wheel_zoom;
    // The test suite's one door to what is private here; it exists in developer builds only.
    friend class internal::Test_access;

    /*!
      The picture, drawn through get_painter(): redraw_on_back(), the active ordinary layers,
      custom_redraw(), redraw_on_front(), then draw_standard_layers() when \a with_tools. The one
      definition that redraw(), printing and export share. A widget whose picture is drawn by other means
      overrides it (the kinetic widget asks its listener), and then prints and exports what it shows.
      Returns false when the widget was destroyed while drawing, after which nothing of it may be touched.
    */
    virtual bool draw_picture(bool with_tools);
    /// draw_picture() without the navigation tools, with get_painter() answering \a target, which is open
    /// and set up by the caller. \a target first takes the pixmap painter's pen, brush, font, background,
    /// transform, raster operation and hints and is filled with the background, so that it draws what a
    /// redraw() would: prints and exports alike.
    void render_through(QPainter& target);
    /// The painter get_painter() answers.
    QPainter* painter_in_use() const { return print_painter ? print_painter : painter.get(); }

    /// What the screen shows of the pixmap, and the refresh that keeps it so (Qt_widget_screen_p.h).
    class Screen_copy;
    /// internal::Overlay_refresh's two calls: \a region, which the handle owns, is what the overlay opened
    /// now may change; the overlay it opens inside, if any, is returned, and given back at the close.
    const QRegion* open_overlay(const QRegion* region);
    void close_overlay(const QRegion* outer);
    /// internal::Shifted_picture's call: shows the picture moved by \a offset (null: in place) for the
    /// drag of \a owner, and refreshes the screen unless \a refresh is false or a lock is held.
    void show_shifted(internal::Shifted_picture* owner, QPoint offset, bool refresh);

    /// Attaches a navigation tool: activated and marked as eating events.
    void attach_standard(Qt_widget_layer* layer);
    /// Whether \a layer may be attached here by \a call: on the widget's thread, and not attached to another
    /// widget that lives; warns when not.
    bool may_attach(const Qt_widget_layer* layer, const char* call);
    /// Appends \a layer to \a layers, binds and activates it, unless may_attach() refuses; false then.
    bool attach_to(QList<Qt_widget_layer*>& layers, Qt_widget_layer* layer, const char* call);
    /// Emits rangesChanged(), unless a receiver of the emission under way changed the window.
    void announce_window();
    /// What a change of the window ends with: redraw(), then announce_window() if the widget outlived it.
    void redraw_and_announce();
    /// Whether at least one standard layer is active.
    bool is_standard_active() const;
    /// Whether at least one standard layer is active and eats events.
    bool does_standard_eat_events() const;

    void set_scales();
    void resize_pixmap();
    /// Offers one event to the active layers: the ordinary ones unless a standard layer eats events,
    /// then the standard ones.
    /// False when a layer deleted the widget: nothing of it may be touched then.
    template <class Call>
    bool distribute(Call call);
    /// Emits \a signal with \a e, then offers \a e to the layers' \a handler, unless a slot deleted the
    /// widget.
    template <class Event>
    void relay(void (Qt_widget::*signal)(Event*), Event* e, void (Qt_widget_layer::*handler)(Event*));
    /// Runs \a call on each active layer of \a layers in order, each once, also when layers are attached
    /// or taken out (destroyed, detached) meanwhile: those taken out are not reached, and none is skipped.
    /// Stops and returns false when a layer deleted the widget; true otherwise.
    template <class Call>
    bool serve(const QList<Qt_widget_layer*>& layers, Call call);
    /// Takes the layer at \a i out of \a layers, keeping every pass of serve() over it on its next layer.
    void remove_layer_at(QList<Qt_widget_layer*>& layers, qsizetype i);
    void forget_layer(QObject* layer);

    QColor ZARN2Qt_Color(const Color& c) const { return QColor(c.red(), c.green(), c.blue()); }
    Color Qt2ZARN_color(const QColor& c) const { return Color(c.red(), c.green(), c.blue()); }

    bool set_scales_to_be_done = false;
    unsigned int Locked = 0;
    /// True while a redraw, a print or an export runs.
    bool drawing = false;
    /// True while rangesChanged() is being emitted.
    bool announcing = false;
    internal::Misuse_check misuse;
    unsigned int _pointSize = 4;
    PointStyle _pointStyle = DISC;
    std::unique_ptr<QPixmap> pixmap;
    std::unique_ptr<QPainter> painter;
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<QTransform> matrix;
    QBrush savedBrush;
    double xmin, xmax, ymin, ymax;
    double xmin_old, xmax_old, ymin_old, ymax_old;
    double xscal = 1, yscal = 1;
    bool constranges = false;
    QList<Qt_widget_layer*> qt_layers;
    QList<Qt_widget_layer*> qt_standard_layers;
    /// The page's painter while a print runs; the pixmap's painter stays open beside it.
    QPainter* print_painter = nullptr;
    std::unique_ptr<Screen_copy> screen_copy;
    /// One pass of serve(): the list and the index of the layer it reaches next. Passes nest when a layer
    /// sends the widget an event or redraws it; each lives on the stack of its serve() call.
    struct Layer_pass
    {
        const QList<Qt_widget_layer*>* layers;
        qsizetype next;
        Layer_pass* outer;
    };
    Layer_pass* passes = nullptr;

    friend Qt_widget& noFill(Qt_widget& w);
    friend Qt_widget& operator<<(Qt_widget& w, const Bbox_2& box);
};

/// Draws \a box as a focus rectangle at its pixel position and refreshes the screen unless locked: a dotted
/// outline in exclusive-or with white, which inverts the pixels under it and so shows on any pen and
/// background. On other devices than pixmaps and images (a printer, an SVG file) the dots are black or
/// white instead, whichever stands out from the painter's background.
ZARN_QT3_EXPORT Qt_widget& operator<<(Qt_widget& w, const Bbox_2& box);
/// Puts the painter's brush aside and draws the following shapes unfilled.
ZARN_QT3_EXPORT Qt_widget& noFill(Qt_widget& w);

} // namespace ZARN

#endif
