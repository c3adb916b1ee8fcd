#pragma once
// A host's view of ProdCombinado: the caller's two lists, and the screen fixture's seams (a
// database file in a fresh folder, a host program path with no parameters file beside it, every
// modal thing scripted, Caps Lock off).
// The modal run is driven by actions posted before the call, which run once the screen shows.

#include <gtest/gtest.h>

#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/Cli_tav52817.h"
#include "client/TfrmProdCombinado.h"
#include "host/TBlendedBitBtn.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowMessages.h"
#include "records/Records.h"
#include "tests/support/ScreenFixture.h"

// Members are public so that table-driven cases can arrange them.
class EntryFixture : public screentest::ScreenFixture {
public:
    EntryFixture() { m_capsLock = false; }

    void SetUp() override {
        candidates.SetFieldDefs(ItensFields());
        candidates.CreateDataSet();
        addCandidate("101", "Calabresa", "1");
        addCandidate("102", "Quatro queijos", "1");
        addCandidate("201", "Guaraná", "2");
        menu.SetFieldDefs(MenuButtonFields());
        menu.CreateDataSet();
        addGroup("01", "Pizzas", 3);
        addGroup("02", "Bebidas", 0);
    }

    void TearDown() override {
        m_whenShown.reset();
        ScreenFixture::TearDown();
        ReleaseCallState();  // the screen built ahead for a next call goes with the test
        EXPECT_TRUE(m_errorDialogs.empty()) << "an error dialog was shown: " << m_errorDialogs.front();
    }

    void addCandidate(const std::string& code, const std::string& name, const std::string& group) {
        candidates.Append();
        candidates.FieldByName("CDARVPROD").SetAsString(code);
        candidates.FieldByName("CDPRODUTO").SetAsString(code);
        candidates.FieldByName("NMPRODUTO").SetAsString(name);
        candidates.FieldByName("IDTIPOPROD").SetAsString(group);
        candidates.Post();
    }

    void addGroup(const std::string& number, const std::string& caption, double limit) {
        menu.Append();
        menu.FieldByName("NRBUTTON").SetAsString(number);
        menu.FieldByName("DSBUTTON").SetAsString(caption);
        menu.FieldByName("NRCOLORBACK").SetAsFloat(2907084);
        menu.FieldByName("NRLIMPRODCOM").SetAsFloat(limit);
        menu.Post();
    }

    // Runs action once the screen is shown (the modal loop handles posted events); the action
    // must close the screen. An action that never ran is dropped with the fixture.
    void whenShown(std::function<void(TfrmProdCombinado&)> action) {
        m_whenShown = std::make_unique<QTimer>();
        m_whenShown->setSingleShot(true);
        QObject::connect(m_whenShown.get(), &QTimer::timeout, [action] {
            ASSERT_NE(frmProdCombinado, nullptr);
            action(*frmProdCombinado);
        });
        m_whenShown->start(0);
    }

    static void type(TfrmProdCombinado& screen, const std::string& text) {
        for (unsigned char c : text) SendMessageA(&screen, WM_CHAR, c, 0);
    }

    Variant call() { return ProdCombinado(false, &candidates, &menu, "T1", "T2"); }

    TClientDataSet candidates{"candidates"};
    TClientDataSet menu{"menu"};

private:
    std::unique_ptr<QTimer> m_whenShown;
};
