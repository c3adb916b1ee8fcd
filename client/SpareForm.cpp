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

// The spare. It is made only once a form has been built, after Qt's own objects of static storage
// that widgets use, and so it goes before them.
struct Spare {
    TfrmProdCombinado* form = nullptr;
    Translations translations;
    QPointer<QCoreApplication> application;  // the one the form was built in

    Spare() = default;
    Spare(const Spare&) = delete;
    Spare& operator=(const Spare&) = delete;
    ~Spare() { drop(); }

    void drop() {
        // A form whose application has ended can be neither destroyed nor used: it is forgotten.
        if (application) delete form;
        form = nullptr;
    }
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
struct PendingBuild {
    QTimer* timer = nullptr;
    QPointer<QCoreApplication> application;  // the one the timer was made in

    PendingBuild() = default;
    PendingBuild(const PendingBuild&) = delete;
    PendingBuild& operator=(const PendingBuild&) = delete;
    ~PendingBuild() { drop(); }

    bool waiting() const { return timer && application && timer->isActive(); }
    void drop() {
        if (application) delete timer;
        timer = nullptr;
    }
};

PendingBuild& pendingBuild() {
    static PendingBuild instance;
    return instance;
}

void dropWithTheApplication() {
    if (g_spare) g_spare->drop();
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
        pendingBuild().timer->start(kIdleDelayMs);
        return;
    }
    QApplication* application = widgetApplication();
    if ((g_spare && g_spare->form) || TCallAdmission::CallRunning() || !application) return;
    FinishFirstCallPreparation();  // ended already: its thread is let go
    try {
        const Translations translations = translationsInUse();
        auto* form = new TfrmProdCombinado(nullptr);
        Spare& s = madeSpare();
        s.form = form;
        s.translations = translations;
        s.application = application;
        follow(application);
        drawOnceOffScreen(*form->widget());
    } catch (...) {
        // Nothing may leave the host's event loop from here. The next call builds its form
        // itself and shows what failed.
    }
}

}  // namespace

std::unique_ptr<TfrmProdCombinado> TakeSpareForm() {
    if (!g_spare) return nullptr;
    if (!g_spare->application) g_spare->form = nullptr;  // see Spare::drop
    std::unique_ptr<TfrmProdCombinado> taken(std::exchange(g_spare->form, nullptr));
    if (taken && !(g_spare->translations == translationsInUse())) taken.reset();
    return taken;
}

void PrepareSpareFormWhenIdle() {
    PendingBuild& pending = pendingBuild();
    // Widgets need a QApplication (a host's QCoreApplication or QGuiApplication has no screen),
    // and only its thread runs its event loop.
    QApplication* application = widgetApplication();
    if ((g_spare && g_spare->form) || pending.waiting() || !application ||
        QThread::currentThread() != application->thread())
        return;
    if (pending.application != application) {
        pending.drop();
        pending.timer = new QTimer;
        pending.timer->setSingleShot(true);
        QObject::connect(pending.timer, &QTimer::timeout, &buildSpare);
        pending.application = application;
        follow(application);
    }
    pending.timer->start(kIdleDelayMs);
}

void DropSpareForm() {
    if (pendingBuild().timer) pendingBuild().timer->stop();
    if (g_spare) g_spare->drop();
}
