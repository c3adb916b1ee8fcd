#pragma once
// The combination screen as created from its layout, with every modal thing replaced, for the
// key tests: keys are pressed as the operator would (an on-screen key's click, a key message
// sent to the screen's window), and the tests read what the operator sees.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/TfrmProdCombinado.h"
#include "host/HostServices.h"
#include "host/TBlendedBitBtn.h"
#include "host/TDBSortGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Windows.h"

class KeysFixture : public testing::Test {
protected:
    void SetUp() override {
        m_savedRelFiscais = RelFiscais;
        m_savedPesquisa = Pesquisa;
        RelFiscais = [this] { ++fiscalReports; };
        Pesquisa = [this](TClientDataSet*, const std::string&, const std::string&, int, int, int, int, int) {
            ++searches;
            return false;
        };
        SetMensagemHandler([this](const TMensagemCall& call) { notices.push_back(call.text); });
        SetMessageDlgHandler([this](const std::string& text, TMsgDlgType, TMsgDlgButtons, int) {
            errors.push_back(text);
            return mrOk;
        });
        SetKeyStateSource([](int) -> short { return 0; });
        form = std::make_unique<TfrmProdCombinado>(nullptr);
    }

    void TearDown() override {
        form.reset();
        SetKeyStateSource({});
        SetMessageDlgHandler({});
        SetMensagemHandler({});
        Pesquisa = m_savedPesquisa;
        RelFiscais = m_savedRelFiscais;
        EXPECT_TRUE(errors.empty()) << "an error dialog was shown: " << errors.front();
    }

    std::string typedCode() const { return form->lblCod->Caption(); }

    // The captions of the 26 letter keys, in the order of their Tag (A to Z), then the cedilla key.
    std::string letterCaptions() const {
        std::map<std::intptr_t, std::string> byTag;
        for (int i = 0; i < form->ComponentCount(); ++i) {
            auto* key = dynamic_cast<TBlendedBitBtn*>(form->Components(i));
            if (key != nullptr && key->Tag() >= 'A' && key->Tag() <= 'Z') byTag[key->Tag()] = key->Caption();
        }
        std::string captions;
        for (const auto& [tag, caption] : byTag) captions += caption;
        return captions + form->sbtCCdil->Caption();
    }
    static std::string smallCaptions() { return "abcdefghijklmnopqrstuvwxyzç"; }
    static std::string capitalCaptions() { return "ABCDEFGHIJKLMNOPQRSTUVWXYZÇ"; }

    // The on-screen character key whose Tag holds this character (letters: the capital's code).
    TBlendedBitBtn* characterKey(char c) const {
        const std::intptr_t tag = (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : static_cast<unsigned char>(c);
        for (int i = 0; i < form->ComponentCount(); ++i) {
            auto* key = dynamic_cast<TBlendedBitBtn*>(form->Components(i));
            if (key != nullptr && key->Tag() == tag && key->OnClick()) return key;
        }
        ADD_FAILURE() << "no character key for '" << c << "'";
        return nullptr;
    }

    // Clicks on-screen keys: "<shift>", "<caps>", "<bs>", "<clear>", "<space>", "ç" name the
    // special keys, any other character its character key.
    void clickKeys(const std::string& keys) {
        static const std::map<std::string, TBlendedBitBtn* TfrmProdCombinado::*> named{
            {"<shift>", &TfrmProdCombinado::sbtShift},   {"<caps>", &TfrmProdCombinado::sbtCapsLock},
            {"<bs>", &TfrmProdCombinado::spdBackSpace},  {"<clear>", &TfrmProdCombinado::sbtlimpar},
            {"<space>", &TfrmProdCombinado::sbtEspaco},  {"ç", &TfrmProdCombinado::sbtCCdil},
        };
        for (std::size_t at = 0; at < keys.size();) {
            std::size_t length = 1;
            if (keys[at] == '<') length = keys.find('>', at) - at + 1;
            else if (static_cast<unsigned char>(keys[at]) >= 0x80) length = 2;
            const std::string token = keys.substr(at, length);
            at += length;
            const auto special = named.find(token);
            TBlendedBitBtn* key = special != named.end() ? form.get()->*(special->second) : characterKey(token[0]);
            ASSERT_NE(key, nullptr) << token;
            key->Click();
        }
    }

    void sendChar(unsigned char c) { SendMessageA(form.get(), WM_CHAR, c, 0); }
    void sendKeyDown(WORD key) { SendMessageA(form.get(), WM_KEYDOWN, key, 0); }

    std::unique_ptr<TfrmProdCombinado> form;
    int fiscalReports = 0;
    int searches = 0;
    std::vector<std::string> notices;
    std::vector<std::string> errors;

private:
    TRelFiscaisFunction m_savedRelFiscais;
    TPesquisaFunction m_savedPesquisa;
};

// A screen in group 1 with two candidates (no group limit), the share-only rule, and one line:
// CALG, added by typing its code and pressing Enter.
class KeysWithOneLine : public KeysFixture {
protected:
    void SetUp() override {
        KeysFixture::SetUp();
        form->chargeType = "M";
        form->currentGroup = "1";
        form->cdsItens.CreateDataSet();
        addCandidate("101", "CALG", "Calabresa");
        addCandidate("102", "QQJG", "Quatro queijos");
        form->cdsMenu.CreateDataSet();
        form->cdsMenu.Append();
        form->cdsMenu.FieldByName("NRBUTTON").SetAsString("01");
        form->cdsMenu.FieldByName("DSBUTTON").SetAsString("Pizzas");
        form->cdsMenu.FieldByName("NRLIMPRODCOM").SetAsFloat(0);
        form->cdsMenu.Post();
        form->cdsListaDest.CreateDataSet();
        form->Cor_Botao("1");

        clickKeys("<caps>calg<caps>");
        sendKeyDown(VK_RETURN);
        ASSERT_EQ(form->cdsListaDest.RecordCount(), 1);
        ASSERT_TRUE(form->sbtRetorna->Enabled());
        ASSERT_TRUE(form->sbtConfirma->Enabled());
        ASSERT_EQ(typedCode(), "");
    }

    void addCandidate(const std::string& product, const std::string& code, const std::string& name) {
        form->cdsItens.Append();
        form->cdsItens.FieldByName("CDPRODUTO").SetAsString(product);
        form->cdsItens.FieldByName("CDARVPROD").SetAsString(product);
        form->cdsItens.FieldByName("CDPRODINTE").SetAsString(code);
        form->cdsItens.FieldByName("NMPRODUTO").SetAsString(name);
        form->cdsItens.FieldByName("IDTIPOPROD").SetAsString("1");
        form->cdsItens.Post();
    }
};

