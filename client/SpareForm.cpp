#include "client/SpareForm_p.h"

#include <QApplication>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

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

// The spare. Its widgets must go while Qt still runs, and before this library's code goes:
//   - with the application, when the host destroys it (a post routine of the application);
//   - when the library is unloaded, or at the process's exit with the application still there:
//     the destructor of this object. The object is made only once a form has been built, after
//     Qt's own objects of static storage that widgets use, and so it goes before them.
struct Spare {
    TfrmProdCombinado* form = nullptr;
    Translations translations;
    QPointer<QCoreApplication> application;  // the one the form was built in

    Spare() = default;
    Spare(const Spare&) = delete;
    Spare& operator=(const Spare&) = delete;
    ~Spare() {
        drop();
        if (application) qRemovePostRoutine(dropWithTheApplication);
    }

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

void dropWithTheApplication() {
    if (g_spare) g_spare->drop();
}

// The context of the build's timer: deleting it cancels the build, which runs this library's
// code; it goes with the library.
struct PendingBuild {
    QObject* context = nullptr;

    PendingBuild() = default;
    PendingBuild(const PendingBuild&) = delete;
    PendingBuild& operator=(const PendingBuild&) = delete;
    ~PendingBuild() { delete context; }
};

PendingBuild& pendingBuild() {
    static PendingBuild instance;
    return instance;
}

QApplication* widgetApplication() { return qobject_cast<QApplication*>(QCoreApplication::instance()); }

void buildSpare() {
    QObject* context = pendingBuild().context;
    if (FirstCallPreparationRunning()) {  // the host's thread never waits for it: a while later
        QTimer::singleShot(kIdleDelayMs, context, [] { buildSpare(); });
        return;
    }
    pendingBuild().context = nullptr;
    context->deleteLater();  // its timer is running this
    QApplication* application = widgetApplication();
    if ((g_spare && g_spare->form) || TCallAdmission::CallRunning() || !application) return;
    FinishFirstCallPreparation();  // ended already: its thread is let go
    try {
        const Translations translations = translationsInUse();
        auto* form = new TfrmProdCombinado(nullptr);
        Spare& s = madeSpare();
        s.form = form;
        s.translations = translations;
        if (s.application != application) {
            s.application = application;
            qAddPostRoutine(dropWithTheApplication);
        }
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
    if ((g_spare && g_spare->form) || pending.context || !application ||
        QThread::currentThread() != application->thread())
        return;
    pending.context = new QObject;
    QTimer::singleShot(kIdleDelayMs, pending.context, [] { buildSpare(); });
}

void DropSpareForm() {
    delete std::exchange(pendingBuild().context, nullptr);
    if (g_spare) g_spare->drop();
}
