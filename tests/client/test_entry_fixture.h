#pragma once
// A host's view of ProdCombinado: the caller's two lists, a database file in a temporary
// folder, a host program path with no parameters file beside it, and every modal thing scripted.
// The modal run is driven by actions posted before the call, which run once the screen shows.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/Cli_tav52817.h"
#include "client/TfrmProdCombinado.h"
#include "host/HostServices.h"
#include "host/TBlendedBitBtn.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Windows.h"
#include "records/Records.h"

// Members are public so that table-driven cases can arrange them.
class EntryTest : public testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        QFile(QString::fromStdString(path("pos.db"))).open(QIODevice::WriteOnly);  // an empty database
        SetProgramFileNameForTesting(path("pos"));
        SetStringConexZel("Provider=SQLite;Data Source=" + path("pos.db"));
        SetMensagemHandler([this](const TMensagemCall& call) {
            notices.push_back(call);
            screenShownAtNotice = frmProdCombinado && frmProdCombinado->Showing();
        });
        SetMessageDlgHandler([this](const std::string& text, TMsgDlgType, TMsgDlgButtons, int) {
            errors.push_back(text);
            return mrOk;
        });
        SetKeyStateSource([](int) -> short { return 0; });
        m_savedPrice = ChamaFuncaoGetRetornaPreco;
        ChamaFuncaoGetRetornaPreco = [](const TPriceRequestValues&, TClientDataSet& reply, Variant&, Variant& result) {
            if (!reply.Active()) reply.CreateDataSet();
            reply.EmptyDataSet();
            reply.Append();
            reply.FieldByName("VRPRECO").SetAsFloat(10);
            reply.Post();
            result = Variant(true);
        };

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
        ChamaFuncaoGetRetornaPreco = m_savedPrice;
        SetKeyStateSource({});
        SetMessageDlgHandler({});
        SetMensagemHandler({});
        SetStringConexZel("");
        SetProgramFileNameForTesting("");
        EXPECT_TRUE(errors.empty()) << "an error dialog was shown: " << errors.front();
    }

    std::string path(const std::string& name) const { return m_folder.filePath(QString::fromStdString(name)).toStdString(); }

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
    std::vector<TMensagemCall> notices;
    std::vector<std::string> errors;
    bool screenShownAtNotice = false;

private:
    QTemporaryDir m_folder;
    std::unique_ptr<QTimer> m_whenShown;
    TRetornaPrecoFunction m_savedPrice;
};
