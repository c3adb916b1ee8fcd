#include "client/SpareForm_p.h"

#include <QApplication>
#include <QImage>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <utility>

#include "client/Cli_tav52817.h"
#include "client/EntryChecks_p.h"
#include "client/TfrmProdCombinado.h"
#include "host/SearchDialog.h"
#include "host/Translation.h"
#include "platform/rtl/Modules.h"
#include "platform/ui/InApplication_p.h"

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

// The spare. It is made only once a form has been built, after Qt's own objects of static storage
// that widgets use, and so it goes before them.
struct Spare {
    InApplication<TfrmProdCombinado, dropWithTheApplication> form;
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
InApplication<QTimer, dropWithTheApplication>& pendingBuild() {
    static InApplication<QTimer, dropWithTheApplication> timer;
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
        pendingBuild().live()->start(kIdleDelayMs);
        return;
    }
    QApplication* application = widgetApplication();
    if ((g_spare && g_spare->form.live()) || TCallAdmission::CallRunning() || !application) return;
    FinishFirstCallPreparation();  // ended already: its thread is let go
    try {
        const Translations translations = translationsInUse();
        auto* form = new TfrmProdCombinado(nullptr);
        Spare& s = madeSpare();
        s.form.set(form);
        s.translations = translations;
        drawOnceOffScreen(*form->widget());
        SearchDialog::BuildAhead();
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
    auto& pending = pendingBuild();
    // Widgets need a QApplication (a host's QCoreApplication or QGuiApplication has no screen),
    // and only its thread runs its event loop.
    QApplication* application = widgetApplication();
    if ((g_spare && g_spare->form.live()) || (pending.live() && pending.live()->isActive()) || !application ||
        QThread::currentThread() != application->thread())
        return;
    if (!pending.live()) {
        auto* timer = new QTimer;
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, &buildSpare);
        pending.set(timer);
    }
    pending.live()->start(kIdleDelayMs);
}

void DropSpareForm() {
    if (QTimer* timer = pendingBuild().live()) timer->stop();
    if (g_spare) g_spare->form.drop();
    SearchDialog::DropBuiltAhead();
}
