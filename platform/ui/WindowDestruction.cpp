#include "platform/ui/WindowDestruction.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/DisplayFit.h"

namespace {

// The X protocol's DestroyNotify event as the xcb platform hands it to native event filters
// ("xcb_generic_event_t"): the event's code, then the window that was watched and the one that
// was destroyed. Spelled here rather than taken from xcb's headers, which the build does not
// otherwise need; the layout is the protocol's own and does not change.
constexpr std::uint8_t kDestroyNotify = 17;
constexpr std::uint8_t kSentEventFlag = 0x80;
struct DestroyNotifyEvent {
    std::uint8_t responseType;
    std::uint8_t pad;
    std::uint16_t sequence;
    std::uint32_t event;
    std::uint32_t window;
};

}  // namespace

// One filter for the application, holding the live watches.
class TWindowDestructionFilter : public QAbstractNativeEventFilter {
public:
    // An object of this library, not of the heap: were the library unloaded (a host reloading the
    // module), its destructor takes it out of the application's filters.
    static TWindowDestructionFilter& instance() {
        static TWindowDestructionFilter filter;
        static const bool installed = [] {
            Application().qt().installNativeEventFilter(&filter);
            return true;
        }();
        (void)installed;
        return filter;
    }

    void add(TWindowDestructionWatch* watch) { m_watches.push_back(watch); }
    void remove(TWindowDestructionWatch* watch) {
        m_watches.erase(std::remove(m_watches.begin(), m_watches.end(), watch), m_watches.end());
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const DestroyNotifyEvent*>(message);
        if ((event->responseType & ~kSentEventFlag) != kDestroyNotify) return false;
        // A window Qt destroys itself has left its widget (or its widget is gone) by the time the
        // event arrives: only a widget still holding the destroyed window lost it from outside.
        for (TWindowDestructionWatch* watch : m_watches) {
            QWidget* window = watch->m_window;
            if (!window || ShownWindowOf(window)->internalWinId() != event->window) continue;
            // Later, out of the window system's event handling, and only while the watch lives.
            QTimer::singleShot(0, window, [this, watch] {
                if (std::find(m_watches.begin(), m_watches.end(), watch) == m_watches.end()) return;
                if (watch->m_destroyed) watch->m_destroyed();
            });
        }
        return false;
    }

private:
    std::vector<TWindowDestructionWatch*> m_watches;
};

TWindowDestructionWatch::TWindowDestructionWatch(QWidget* window, std::function<void()> destroyed)
    : m_window(window), m_destroyed(std::move(destroyed)) {
    TWindowDestructionFilter::instance().add(this);
}

TWindowDestructionWatch::~TWindowDestructionWatch() { TWindowDestructionFilter::instance().remove(this); }

void RecreateNativeWindow(QWidget* widget) {
    if (widget == nullptr) return;
    QWidget* window = ShownWindowOf(widget);
    const bool shown = window->isVisible();
    window->hide();
    if (QWindow* handle = window->windowHandle()) handle->destroy();
    if (!shown) return;
    window->show();
    // A window mapped anew lies on top: a modal window that runs (a screen over this one) is
    // raised again above it, so that the operator still sees what waits for an answer.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window) {
        modal->raise();
        modal->activateWindow();
    }
}
