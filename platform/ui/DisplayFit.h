#pragma once
// A window too large for its display: laid out for a touch screen of one size, it may meet a
// display that is smaller at the display's scale (QT_SCALE_FACTOR=2 on a 1920 × 1080 screen is a
// 960 × 540 display), where its edges, and the keys there, would be cut or off the screen. A fit
// shows such a window scaled down to the available area of its screen, centred: every position,
// size, font and image by one factor, and the input following (a tap lands on what is drawn under
// the finger). Only what the window system shows is scaled, through a view of its own: the window
// and its controls keep their layout, and read their positions and sizes as laid out. A window
// that fits is shown as it is, exact to the pixel. A frame that a window manager draws around a
// fitted window takes its share of the area once the window system reports it, as the window
// shows.

#include <QPointer>
#include <QSize>
#include <memory>

#pragma GCC visibility push(default)

class QScreen;
class QWidget;
class TFitView;

// The factor that fits a window of size into an available area of area: 1 when it fits, else
// the largest that does.
double DisplayFitFactor(const QSize& size, const QSize& area);

class TDisplayFit {
public:
    // Fits window, a top-level widget not shown yet, at its size now (its size hint when it was
    // never resized), to the available area of screen (window's own when null), for the life of
    // the fit. The window is shown, hidden, moved and made modal as before; what the window
    // system shows follows it, centred where the window would be.
    explicit TDisplayFit(QWidget* window, QScreen* screen = nullptr);
    ~TDisplayFit();  // the window is a window of its own again, hidden
    TDisplayFit(const TDisplayFit&) = delete;
    TDisplayFit& operator=(const TDisplayFit&) = delete;

    double factor() const;  // 1 while the window fits as it is

private:
    const QWidget* m_key = nullptr;  // the window, as the fitted windows are known
    std::unique_ptr<TFitView> m_view;
};

// What the window system shows for window: the scaled view of a fit, or window itself.
QWidget* ShownWindowOf(QWidget* window);

// Moves window so that its centre is the centre of the available area of screen (the primary
// screen when null): where a fit shows a window that was moved, too large for the area or not.
void CentreOnAvailableArea(QWidget* window, QScreen* screen = nullptr);

#pragma GCC visibility pop
