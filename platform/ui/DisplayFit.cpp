#include "platform/ui/DisplayFit.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHash>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <optional>

// The window system's window of a fitted window: a view of it with no frame and no scroll bars,
// scaled to fit the available area, shown, hidden, moved and made modal as the window is. The
// window itself lies at the scene's origin.
class TFitView : public QGraphicsView {
public:
    TFitView(QWidget* window, const QRect& area) : m_window(window), m_area(area) {
        setWindowFlags(window->windowFlags() | Qt::Window);
        setObjectName(window->objectName() + "Fit");
        setWindowTitle(window->windowTitle());  // what a window manager's title bar and task list show
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
        // Touch reaches the window as the mouse events Qt makes of it, which the view maps.
        viewport()->setAttribute(Qt::WA_AcceptTouchEvents, false);
        setScene(&m_scene);
        const bool shown = window->isVisible();
        m_proxy = m_scene.addWidget(window);
        if (!shown) window->hide();  // embedding shows a window that was never hidden
        QObject::connect(m_proxy, &QGraphicsWidget::geometryChanged, this, [this] { followWindow(); });
        refit(window->size());
        followWindow();
        window->installEventFilter(this);
    }

    ~TFitView() override {
        if (!m_window) return;
        m_window->removeEventFilter(this);
        m_window->hide();
        m_proxy->setWidget(nullptr);  // the window is the caller's again, not the scene's
        m_window->setAttribute(Qt::WA_DontShowOnScreen, false);
    }

    double factor() const { return m_factor; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_window) return false;
        if (event->type() == QEvent::Show) showForWindow();
        if (event->type() == QEvent::Hide) hide();
        return false;
    }

private:
    void showForWindow() {
        setWindowModality(m_window->windowModality());
        show();
        if (!frame().isNull()) refit(m_size);  // the frame around it, known now, takes its share of the area
        raise();
        activateWindow();
        m_scene.setActiveWindow(m_proxy);
        m_proxy->setFocus();
    }

    // The window's size decides the factor, as its layout settles; a move of the window (its
    // owner centring it) moves the view instead, to the same centre.
    void followWindow() {
        if (!m_window) return;
        const QSize size = m_proxy->size().toSize();
        if (size != m_size) refit(size);
        const QPoint asked = m_proxy->pos().toPoint();
        if (asked.isNull()) return;
        centreAt(asked + QPoint(size.width() / 2, size.height() / 2));
        m_proxy->setPos(0, 0);
    }

    void refit(const QSize& size) {
        m_size = size;
        m_factor = DisplayFitFactor(size, m_area.size().shrunkBy(frame()));
        m_scene.setSceneRect(0, 0, size.width(), size.height());
        setTransform(QTransform::fromScale(m_factor, m_factor));
        const QPoint centre = m_centre.value_or(frameGeometry().center());
        setFixedSize(static_cast<int>(std::lround(size.width() * m_factor)),
                     static_cast<int>(std::lround(size.height() * m_factor)));
        if (isVisible()) centreAt(centre);
    }

    // The frame a window manager draws around the view (none around a frameless window), as far
    // as the window system has told it.
    QMargins frame() const { return windowHandle() ? windowHandle()->frameMargins() : QMargins(); }

    // Moves the view so that the centre of it and its frame is centre.
    void centreAt(const QPoint& centre) {
        m_centre = centre;
        const QMargins margins = frame();
        move(centre - QPoint((width() + margins.left() + margins.right()) / 2,
                             (height() + margins.top() + margins.bottom()) / 2));
    }

    QPointer<QWidget> m_window;
    QRect m_area;
    QSize m_size;
    std::optional<QPoint> m_centre;  // where the view was centred, kept as its size and frame change
    double m_factor = 1;
    QGraphicsScene m_scene;
    QGraphicsProxyWidget* m_proxy = nullptr;
};

namespace {

QHash<const QWidget*, QPointer<QWidget>>& views() {
    static QHash<const QWidget*, QPointer<QWidget>> fitted;
    return fitted;
}

}  // namespace

double DisplayFitFactor(const QSize& size, const QSize& area) {
    if (size.isEmpty() || area.isEmpty()) return 1;
    const double factor =
        std::min(static_cast<double>(area.width()) / size.width(), static_cast<double>(area.height()) / size.height());
    return std::min(1.0, factor);
}

TDisplayFit::TDisplayFit(QWidget* window, QScreen* screen) : m_key(window) {
    if (window == nullptr) return;
    if (!window->testAttribute(Qt::WA_Resized)) window->adjustSize();
    if (screen == nullptr) screen = window->screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    // Laid out at least as large as it asks: a window whose layout will grow it counts so.
    const QSize size = window->size().expandedTo(window->minimumSizeHint());
    if (DisplayFitFactor(size, area.size()) >= 1) return;
    m_view = std::make_unique<TFitView>(window, area);
    views().insert(window, m_view.get());
}

TDisplayFit::~TDisplayFit() {
    if (!m_view) return;
    views().remove(m_key);
    m_view.reset();
}

double TDisplayFit::factor() const { return m_view ? m_view->factor() : 1; }

QWidget* ShownWindowOf(QWidget* window) {
    const auto fitted = views().constFind(window);
    if (fitted != views().constEnd() && *fitted) return *fitted;
    return window;
}

void CentreOnAvailableArea(QWidget* window, QScreen* screen) {
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (window == nullptr || screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    window->move(area.x() + (area.width() - window->width()) / 2, area.y() + (area.height() - window->height()) / 2);
}
