// The key pipeline, offscreen: an on-screen character key from its click to the typed code and
// the letter captions, and a physical key-down from the Qt event to the typed code.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <memory>

#include "client/TfrmProdCombinado.h"
#include "host/TBlendedBitBtn.h"
#include "platform/ui/Forms.h"

namespace {

std::unique_ptr<TfrmProdCombinado> makeScreen() {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    Application().qt();
    return std::make_unique<TfrmProdCombinado>(nullptr);
}

// The code grows without limit; keep it short so every iteration appends to a similar caption.
void keepCodeShort(TfrmProdCombinado& screen) {
    if (screen.lblCod->Caption().size() > 32) screen.lblCod->SetCaption("");
}

// Shift armed, so the letter both lands in the typed code and relabels the 27 letter keys.
void BM_CharacterKeyClickWithRelabel(benchmark::State& state) {
    auto screen = makeScreen();
    for (auto _ : state) {
        state.PauseTiming();
        keepCodeShort(*screen);
        screen->shiftOn = true;
        state.ResumeTiming();
        screen->sbta->Click();
        benchmark::DoNotOptimize(screen->lblCod->Caption().data());
    }
}
BENCHMARK(BM_CharacterKeyClickWithRelabel);

void BM_CharacterKeyClick(benchmark::State& state) {
    auto screen = makeScreen();
    for (auto _ : state) {
        keepCodeShort(*screen);
        screen->sbta->Click();
        benchmark::DoNotOptimize(screen->lblCod->Caption().data());
    }
}
BENCHMARK(BM_CharacterKeyClick);

void BM_CaseKeyClickRelabelsLetters(benchmark::State& state) {
    auto screen = makeScreen();
    for (auto _ : state) {
        screen->sbtShift->Click();
        benchmark::DoNotOptimize(screen->sbta->Caption().data());
    }
}
BENCHMARK(BM_CaseKeyClickRelabelsLetters);

// A physical key through Qt: translated into a key-down and a character, previewed by the screen.
void BM_PhysicalKeyDown(benchmark::State& state) {
    auto screen = makeScreen();
    QWidget* window = screen->widget();
    for (auto _ : state) {
        keepCodeShort(*screen);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(window, &press);
        benchmark::DoNotOptimize(screen->lblCod->Caption().data());
    }
}
BENCHMARK(BM_PhysicalKeyDown);

}  // namespace
