#include "client/SpareForm_p.h"

#include <QApplication>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <utility>

#include "client/Cli_tav52817.h"
#include "client/EntryChecks_p.h"
#include "client/TfrmProdCombinado.h"
#include "host/Translation.h"
#include "platform/rtl/Modules.h"

namespace {

// Long enough that what the host does right after a call (its own painting of the sale) goes
// first; far shorter than a cashier takes to start the next combination.
constexpr int kIdleDelayMs = 100;

// What a form's texts were translated with when it was built.
struct Translations {
    std::shared_ptr<const TLanguageResource> module;
    std::shared_ptr<const TLanguageResource> host;
    bool operator==(const Translations&) const = default;
};

Translations translationsInUse() { return {ModuleResource(kModuleName), TranslationCatalogue()}; }

void dropWithTheApplication();

// Whatever this file made in an application must go while that application runs, and before this
// library's code goes:
//   - with the application, when the host destroys it: a post routine of the application;
//   - when the library is unloaded, or at the process's exit with the application still there:
//     the destructors of the objects below.
// The post routine is registered once for each application, and removed with the library.
struct FollowedApplication {
    QPointer<QCoreApplication> application;

    FollowedApplication() = default;
    FollowedApplication(const FollowedApplication&) = delete;
    FollowedApplication& operator=(const FollowedApplication&) = delete;
    ~FollowedApplication() {
        if (application) qRemovePostRoutine(dropWithTheApplication);
    }
};

void follow(QCoreApplication* application) {
    static FollowedApplication followed;
    if (followed.application == application) return;
    followed.application = application;
    qAddPostRoutine(dropWithTheApplication);
}

// An object made in an application, destroyed with this library while that application runs.
// One whose application has ended can be neither destroyed nor used: it is forgotten.
template <class T>
struct InApplication {
    T* object = nullptr;
    QPointer<QCoreApplication> application;

    InApplication() = default;
    InApplication(const InApplication&) = delete;
    InApplication& operator=(const InApplication&) = delete;
    ~InApplication() { drop(); }

    T* live() const { return application ? object : nullptr; }
    void set(T* made, QCoreApplication* in) {
        drop();
        object = made;
        application = in;
        follow(in);
    }
    // The object, for the caller to own; null when its application has ended.
    T* release() {
        T* released = live();
        object = nullptr;
        return released;
    }
    void drop() {
        if (application) delete object;
        object = nullptr;
    }
};

// The spare. It is made only once a form has been built, after Qt's own objects of static storage
// that widgets use, and so it goes before them.
struct Spare {
    InApplication<TfrmProdCombinado> form;
    Translations translations;
};

Spare* g_spare = nullptr;  // made by the first build

Spare& madeSpare() {
    static Spare instance;
    g_spare = &instance;
    return instance;
}

// The timer of the build waiting for idle. It is this library's own object, never one of Qt's
// single-shot helpers: those belong to the event dispatcher and may outlive the library, and
// destroying one runs the code of its connection.
InApplication<QTimer>& pendingBuild() {
    static InApplication<QTimer> timer;
    return timer;
}

void dropWithTheApplication() {
    if (g_spare) g_spare->form.drop();
    pendingBuild().drop();
}

QApplication* widgetApplication() { return qobject_cast<QApplication*>(QCoreApplication::instance()); }

// The first screen built ahead is also drawn once off screen: the glyphs that its first paint
// would rasterise are then in the font engines' caches, which every window of this thread draws
// from. Later ones find those caches filled by the screens the calls painted.
void drawOnceOffScreen(QWidget& screen) {
    static bool drawn = false;
    if (std::exchange(drawn, true)) return;
    QImage image(screen.size(), QImage::Format_ARGB32_Premultiplied);
    screen.render(&image);
}

void buildSpare() {
    if (FirstCallPreparationRunning()) {  // the host's thread never waits for it: a while later
        pendingBuild().object->start(kIdleDelayMs);
        return;
    }
    QApplication* application = widgetApplication();
    if ((g_spare && g_spare->form.live()) || TCallAdmission::CallRunning() || !application) return;
    FinishFirstCallPreparation();  // ended already: its thread is let go
    try {
        const Translations translations = translationsInUse();
        auto* form = new TfrmProdCombinado(nullptr);
        Spare& s = madeSpare();
        s.form.set(form, application);
        s.translations = translations;
        drawOnceOffScreen(*form->widget());
    } catch (...) {
        // Nothing may leave the host's event loop from here. The next call builds its form
        // itself and shows what failed.
    }
}

}  // namespace

std::unique_ptr<TfrmProdCombinado> TakeSpareForm() {
    if (!g_spare) return nullptr;
    std::unique_ptr<TfrmProdCombinado> taken(g_spare->form.release());
    if (taken && !(g_spare->translations == translationsInUse())) taken.reset();
    return taken;
}

void PrepareSpareFormWhenIdle() {
    InApplication<QTimer>& pending = pendingBuild();
    // Widgets need a QApplication (a host's QCoreApplication or QGuiApplication has no screen),
    // and only its thread runs its event loop.
    QApplication* application = widgetApplication();
    if ((g_spare && g_spare->form.live()) || (pending.live() && pending.object->isActive()) || !application ||
        QThread::currentThread() != application->thread())
        return;
    if (!pending.live()) {
        auto* timer = new QTimer;
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, &buildSpare);
        pending.set(timer, application);
    }
    pending.object->start(kIdleDelayMs);
}

void DropSpareForm() {
    if (QTimer* timer = pendingBuild().live()) timer->stop();
    if (g_spare) g_spare->form.drop();
}
