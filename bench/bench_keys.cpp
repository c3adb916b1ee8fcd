// The key pipeline on a shown window (offscreen platform): an on-screen character key from its
// click to the typed code and the letter captions, and a physical key-down from the Qt event to
// the typed code, each with the painting it causes; beside a shown plain Qt line edit taking the
// same key press and painting it.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <memory>
#include <stdexcept>

#include "client/TfrmProdCombinado.h"
#include "host/TBlendedBitBtn.h"

namespace {

// Shown and exposed, so that what a key changes is painted.
void show(QWidget* window) {
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) throw std::runtime_error("the window was not shown");
    QApplication::processEvents();
}

std::unique_ptr<TfrmProdCombinado> makeScreen() {
    auto screen = std::make_unique<TfrmProdCombinado>(nullptr);
    show(screen->widget());
    return screen;
}

// The updates a key asked for, painted now.
void paint() { QApplication::processEvents(); }

// The code grows without limit; keep it short so every iteration appends to a similar caption.
void keepCodeShort(TfrmProdCombinado& screen) {
    if (screen.lblCod->Caption().size() > 32) screen.SetTypedCode("");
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
        paint();
        benchmark::DoNotOptimize(screen->lblCod->Caption().data());
    }
}
BENCHMARK(BM_CharacterKeyClickWithRelabel);

void BM_CharacterKeyClick(benchmark::State& state) {
    auto screen = makeScreen();
    for (auto _ : state) {
        keepCodeShort(*screen);
        screen->sbta->Click();
        paint();
        benchmark::DoNotOptimize(screen->lblCod->Caption().data());
    }
}
BENCHMARK(BM_CharacterKeyClick);

void BM_CaseKeyClickRelabelsLetters(benchmark::State& state) {
    auto screen = makeScreen();
    for (auto _ : state) {
        screen->sbtShift->Click();
        paint();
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
        paint();
        benchmark::DoNotOptimize(screen->lblCod->Caption().data());
    }
}
BENCHMARK(BM_PhysicalKeyDown);

// The alternative: the same key press typed into a plain Qt line edit.
void BM_QLineEditKeyPress(benchmark::State& state) {
    QLineEdit edit;
    show(&edit);
    for (auto _ : state) {
        if (edit.text().size() > 32) edit.clear();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(&edit, &press);
        paint();
        benchmark::DoNotOptimize(edit.text().constData());
    }
}
BENCHMARK(BM_QLineEditKeyPress);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
