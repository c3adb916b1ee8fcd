#pragma once
// The combination screen as created from its layout, with every modal thing replaced (the screen
// fixture's seams, Caps Lock off), for the key tests: keys are pressed as the operator would (an
// on-screen key's click, a key message sent to the screen's window), and the tests read what the
// operator sees.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/TfrmProdCombinado.h"
#include "host/TBlendedBitBtn.h"
#include "host/TDBSortGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/WindowMessages.h"
#include "tests/support/ScreenFixture.h"

class KeysFixture : public screentest::ScreenFixture {
protected:
    KeysFixture() { m_capsLock = false; }

    void SetUp() override { m_screen = std::make_unique<TfrmProdCombinado>(nullptr); }

    void TearDown() override {
        ScreenFixture::TearDown();
        EXPECT_TRUE(m_errorDialogs.empty()) << "an error dialog was shown: " << m_errorDialogs.front();
    }

    std::string typedCode() const { return m_screen->lblCod->Caption(); }

    // The captions of the 26 letter keys, in the order of their Tag (A to Z), then the cedilla key.
    std::string letterCaptions() const {
        std::map<std::intptr_t, std::string> byTag;
        for (int i = 0; i < m_screen->ComponentCount(); ++i) {
            auto* key = dynamic_cast<TBlendedBitBtn*>(m_screen->Components(i));
            if (key != nullptr && key->Tag() >= 'A' && key->Tag() <= 'Z') byTag[key->Tag()] = key->Caption();
        }
        std::string captions;
        for (const auto& [tag, caption] : byTag) captions += caption;
        return captions + m_screen->sbtCCdil->Caption();
    }
    static std::string smallCaptions() { return "abcdefghijklmnopqrstuvwxyzç"; }
    static std::string capitalCaptions() { return "ABCDEFGHIJKLMNOPQRSTUVWXYZÇ"; }

    // The on-screen character key whose Tag holds this character (letters: the capital's code).
    TBlendedBitBtn* characterKey(char c) const {
        const std::intptr_t tag = (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : static_cast<unsigned char>(c);
        for (int i = 0; i < m_screen->ComponentCount(); ++i) {
            auto* key = dynamic_cast<TBlendedBitBtn*>(m_screen->Components(i));
            if (key != nullptr && key->Tag() == tag && key->OnClick()) return key;
        }
        ADD_FAILURE() << "no character key for '" << c << "'";
        return nullptr;
    }

    // Clicks on-screen keys: "<shift>", "<caps>", "<bs>", "<clear>", "<space>", "ç" name the
    // special keys, any other character its character key.
    void clickKeys(const std::string& keys) {
        static const std::map<std::string, TBlendedBitBtn * TfrmProdCombinado::*> named{
            {"<shift>", &TfrmProdCombinado::sbtShift},  {"<caps>", &TfrmProdCombinado::sbtCapsLock},
            {"<bs>", &TfrmProdCombinado::spdBackSpace}, {"<clear>", &TfrmProdCombinado::sbtlimpar},
            {"<space>", &TfrmProdCombinado::sbtEspaco}, {"ç", &TfrmProdCombinado::sbtCCdil},
        };
        for (std::size_t at = 0; at < keys.size();) {
            std::size_t length = 1;
            if (keys[at] == '<')
                length = keys.find('>', at) - at + 1;
            else if (static_cast<unsigned char>(keys[at]) >= 0x80)
                length = 2;
            const std::string token = keys.substr(at, length);
            at += length;
            const auto special = named.find(token);
            TBlendedBitBtn* key = special != named.end() ? m_screen.get()->*(special->second) : characterKey(token[0]);
            ASSERT_NE(key, nullptr) << token;
            key->Click();
        }
    }

    void sendChar(unsigned char c) { SendMessageA(m_screen.get(), WM_CHAR, c, 0); }
    void sendKeyDown(WORD key) { SendMessageA(m_screen.get(), WM_KEYDOWN, key, 0); }
};

// A screen in group 1 with two candidates (no group limit), the share-only rule, and one line:
// CALG, added by typing its code and pressing Enter.
class KeysWithOneLine : public KeysFixture {
protected:
    void SetUp() override {
        KeysFixture::SetUp();
        m_screen->chargeType = "M";
        m_screen->combination.SetChargeRule(TChargeRule::ShareOnly);
        m_screen->currentGroup = "1";
        m_screen->cdsItens.CreateDataSet();
        addCandidate("101", "CALG", "Calabresa");
        addCandidate("102", "QQJG", "Quatro queijos");
        m_screen->cdsMenu.CreateDataSet();
        m_screen->cdsMenu.Append();
        m_screen->cdsMenu.FieldByName("NRBUTTON").SetAsString("01");
        m_screen->cdsMenu.FieldByName("DSBUTTON").SetAsString("Pizzas");
        m_screen->cdsMenu.FieldByName("NRLIMPRODCOM").SetAsFloat(0);
        m_screen->cdsMenu.Post();
        m_screen->cdsListaDest.CreateDataSet();
        m_screen->Cor_Botao("1");

        clickKeys("<caps>calg<caps>");
        sendKeyDown(VK_RETURN);
        ASSERT_EQ(m_screen->cdsListaDest.RecordCount(), 1);
        ASSERT_TRUE(m_screen->sbtRetorna->Enabled());
        ASSERT_TRUE(m_screen->sbtConfirma->Enabled());
        ASSERT_EQ(typedCode(), "");
    }

    void addCandidate(const std::string& product, const std::string& code, const std::string& name) {
        m_screen->cdsItens.Append();
        m_screen->cdsItens.FieldByName("CDPRODUTO").SetAsString(product);
        m_screen->cdsItens.FieldByName("CDARVPROD").SetAsString(product);
        m_screen->cdsItens.FieldByName("CDPRODINTE").SetAsString(code);
        m_screen->cdsItens.FieldByName("NMPRODUTO").SetAsString(name);
        m_screen->cdsItens.FieldByName("IDTIPOPROD").SetAsString("1");
        m_screen->cdsItens.Post();
    }
};
