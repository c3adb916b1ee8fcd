#include "client/SpareForm_p.h"

#include <QApplication>
#include <QObject>
#include <QTimer>

#include <exception>
#include <utility>

#include "client/Cli_tav52817.h"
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

struct Spare {
    TfrmProdCombinado* form = nullptr;  // raw: see DropSpareForm
    Translations translations;
    QObject* pendingBuild = nullptr;  // the timer's context: deleting it cancels the build
};

Spare& spare() {
    static Spare instance;
    return instance;
}

void buildSpare() {
    Spare& s = spare();
    delete s.pendingBuild;  // from within its own timer: Qt allows it
    s.pendingBuild = nullptr;
    if (s.form || frmProdCombinado) return;  // one kept already, or a call is running
    try {
        const Translations translations = translationsInUse();
        s.form = new TfrmProdCombinado(nullptr);
        s.translations = translations;
    } catch (const std::exception&) {
        // The next call builds its form itself and shows what failed.
    }
}

}  // namespace

std::unique_ptr<TfrmProdCombinado> TakeSpareForm() {
    Spare& s = spare();
    std::unique_ptr<TfrmProdCombinado> taken(std::exchange(s.form, nullptr));
    if (taken && !(s.translations == translationsInUse())) taken.reset();
    return taken;
}

void PrepareSpareFormWhenIdle() {
    Spare& s = spare();
    if (s.form || s.pendingBuild || !QApplication::instance()) return;
    s.pendingBuild = new QObject;
    QTimer::singleShot(kIdleDelayMs, s.pendingBuild, [] { buildSpare(); });
}

void DropSpareForm() {
    Spare& s = spare();
    // Widgets outlive no application: at the process's exit after the host's application is
    // gone, what is left stays reachable from here and goes with the process.
    if (!QApplication::instance()) return;
    delete s.pendingBuild;
    s.pendingBuild = nullptr;
    delete std::exchange(s.form, nullptr);
}
