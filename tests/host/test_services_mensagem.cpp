// Mensagem: the seam that records notices, and the touch message box that closes on any answer.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <optional>
#include <vector>

#include "host/Mensagem.h"
#include "host/TouchMessageBox.h"
#include "tests/support/HostSeams.h"

namespace {

// The handler is in place only inside the inner block, while the recorded calls live outside it
// and are checked after it has gone. The two calls differ in nearly every argument, so a swapped
// or dropped one would show.
TEST(MensagemSeam, handsEveryArgumentToTheHandlerInsteadOfShowingAWindow) {
    std::vector<TMensagemCall> calls;
    TClientDataSet list;
    {
        testsupport::ScopedMensagem recording{[&calls](const TMensagemCall& call) { calls.push_back(call); }};
        Mensagem("Produto não encontrado.", "", "N", "N", 3, "", "001", 0, nullptr);
        // The list is passed as an address, and the check below expects that same address back.
        Mensagem("second", "title", "S", "S", 1, "Y", "002", 5, &list);
    }

    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text, "Produto não encontrado.");
    EXPECT_EQ(calls[0].title, "");
    EXPECT_EQ(calls[0].question, "N");
    EXPECT_EQ(calls[0].beep, "N");
    EXPECT_EQ(calls[0].messageType, 3);
    EXPECT_EQ(calls[0].defaultAnswer, "");
    EXPECT_EQ(calls[0].scheme, "001");
    EXPECT_EQ(calls[0].timeoutSeconds, 0);
    EXPECT_EQ(calls[0].list, nullptr);
    EXPECT_EQ(calls[1].title, "title");
    EXPECT_EQ(calls[1].defaultAnswer, "Y");
    EXPECT_EQ(calls[1].timeoutSeconds, 5);
    EXPECT_EQ(calls[1].list, &list);
}

TEST(MensagemSeam, aHandlerMayReplaceItselfWhileItRuns) {
    int calls = 0;
    // Both optional, so that the inner guard (made while the first handler runs) leaves first.
    std::optional<testsupport::ScopedMensagem> first, second;
    // This handler is still running when it installs the second one, so replacing it must not
    // disturb the call in progress.
    first.emplace([&](const TMensagemCall&) {
        ++calls;
        second.emplace([&calls](const TMensagemCall&) { calls += 10; });
    });
    Mensagem("one", "", "N", "N", 3, "", "002", 0, nullptr);
    Mensagem("two", "", "N", "N", 3, "", "002", 0, nullptr);
    // The first message adds 1 and installs the second handler, which adds 10 for the second
    // message. Had the first handler stayed in charge, the count would be 2.
    EXPECT_EQ(calls, 11);
}

// The box is shown without its own event loop; every way of answering closes it.
class TouchMessageBoxAnswer : public testing::TestWithParam<const char*> {};

TEST_P(TouchMessageBoxAnswer, closesTheBox) {
    TouchMessageBox box("Preço do produto deve ser cadastrado.", "", 0);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const std::string answer = GetParam();
    // Exactly one of these branches matches each parameter. A name added to the list below without
    // a branch here would send nothing, and the box would stay open.
    if (answer == "Enter") QTest::keyClick(&box, Qt::Key_Return);
    if (answer == "keypad Enter") QTest::keyClick(&box, Qt::Key_Enter);
    if (answer == "Esc") QTest::keyClick(&box, Qt::Key_Escape);
    if (answer == "OK") QTest::mouseClick(box.okButton(), Qt::LeftButton);
    if (answer == "click on the text") QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(10, 10));
    if (answer == "touch") {
        // Each touchEvent() sequence is sent when its temporary object ends with the statement, so
        // the press and the release arrive as two separate events.
        QPointingDevice* screen = QTest::createTouchDevice();
        QTest::touchEvent(&box, screen).press(0, QPoint(20, 20), &box);
        QTest::touchEvent(&box, screen).release(0, QPoint(20, 20), &box);
    }
    EXPECT_FALSE(box.isVisible());
    // Esc must also give Accepted, although a plain QDialog answers that key with Rejected.
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

INSTANTIATE_TEST_SUITE_P(Answers, TouchMessageBoxAnswer,
                         testing::Values("Enter", "keypad Enter", "Esc", "OK", "click on the text", "touch"));

// The markup characters must come back from text() unchanged, and a letter key must leave the box
// open.
TEST(TouchMessageBox, showsTheTextAsPlainTextAndIgnoresOtherKeys) {
    TouchMessageBox box("<b>5 < 6</b>", "", 0);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QTest::keyClick(&box, Qt::Key_A);
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.text(), "<b>5 < 6</b>");
}

}  // namespace
