#include "pos/OnceRun.h"

#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <iostream>

#include "client/TfrmProdCombinado.h"
#include "host/SearchPrices.h"
#include "pos/CombinationModule.h"
#include "pos/Headless.h"
#include "pos/PosFiles.h"
#include "pos/PosSession.h"
#include "pos/ResultOutput.h"

namespace {

// Once the screen is shown: saves a picture of it as first shown, then leaves it with Esc, as
// the operator would. A screen that ignored the key is closed.
class ScreenshotThenLeave {
public:
    ScreenshotThenLeave(const CombinationModule& module, std::string fileName)
        : m_module(module), m_fileName(std::move(fileName)) {
        QObject::connect(&m_poll, &QTimer::timeout, [this] { onTick(); });
        m_poll.start(20);
    }
    // True when the screen was shown but its picture could not be written.
    bool failed() const { return m_taken && !m_saved; }

private:
    void onTick() {
        TfrmProdCombinado* screen = m_module.screen();
        if (screen == nullptr || !screen->Showing()) return;
        if (!m_taken) {
            m_taken = true;
            m_saved = screen->widget()->grab().save(QString::fromStdString(m_fileName), "PNG");
            if (!m_saved) std::cerr << "pos: cannot write the screenshot " << m_fileName << '\n';
            SendMessageA(screen, WM_KEYDOWN, VK_ESCAPE, 0);
            return;
        }
        screen->Close();
    }

    const CombinationModule& m_module;
    std::string m_fileName;
    QTimer m_poll;
    bool m_taken = false;
    bool m_saved = false;
};

}  // namespace

int runOnce(const PosOptions& options) {
    if (isHeadless()) {
        if (options.screenshot.empty()) {
            std::cerr << "pos: no display here, so nobody can answer the screen; add --screenshot FILE to take a\n"
                         "picture of it and leave, or run where a display is available\n";
            return 2;
        }
        answerDialogsOnStandardError();
    }
    // When the database cannot be opened the call is made all the same, with empty lists: the
    // module opens the same connection first, and its own report of the failure is the result.
    // A server that did not answer within the time limit is not waited for a second time.
    PosSession session;
    if (!session.opening.read) {
        std::cerr << "pos: the catalogue cannot be read: " << session.opening.error << '\n';
        if (!session.opening.answered) return 1;
    }

    // The search shows each candidate's price as the screen will ask for it. A parameters file
    // that cannot be read shows none: the module reports that file itself when it starts.
    try {
        const PosParameters parameters = readParametersFile(parametersFileName());
        SetSearchPriceContext(TSearchPriceContext{parameters.branch, options.text1, parameters.store, options.text2});
    } catch (const std::exception&) {
        SetSearchPriceContext(std::nullopt);
    }

    std::unique_ptr<ScreenshotThenLeave> screenshot;
    if (!options.screenshot.empty())
        screenshot = std::make_unique<ScreenshotThenLeave>(session.module, options.screenshot);
    Catalogue& catalogue = session.catalogue;
    const Variant result = session.module.prodCombinado()(options.callerFlag, &catalogue.candidates, &catalogue.menu,
                                                          options.text1.c_str(), options.text2.c_str());
    printResult(result);
    return screenshot && screenshot->failed() ? 1 : 0;
}
