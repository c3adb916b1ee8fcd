// The combination screen, the search and the error box on a display too small for them at its
// scale: a 1920 × 1080 screen at QT_SCALE_FACTOR=2 is a display of 960 × 540, where the screen
// (809 × 591) used to start above the top and lose its header, its bottom row of keys and
// Confirmar, the search its Cancelar, and an error box with a long report its OK. Each is shown
// scaled down to fit, centred, and every control is inside the display and works by a real click
// where it is drawn.

#include <gtest/gtest.h>

#include <QFile>
#include <QRect>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ConfirmedPacket.h"
#include "OwnXServer.h"
#include "PosRun.h"
#include "SolidAreas.h"
#include "WindowedProgram.h"
#include "XDisplay.h"

namespace {

constexpr int kDisplayWidth = 1920, kDisplayHeight = 1080;
constexpr int kScale = 2;  // QT_SCALE_FACTOR
// The factor that fits the screen into the 960 × 540 the display is at its scale.
const double kFit =
    std::min(double(kDisplayWidth) / kScale / kScreenWidth, double(kDisplayHeight) / kScale / kScreenHeight);
// The screen as the display shows it, fitted, in the display's pixels.
const int kFittedScreenWidth = static_cast<int>(std::lround(kScreenWidth * kFit)) * kScale;
const int kFittedScreenHeight = static_cast<int>(std::lround(kScreenHeight * kFit)) * kScale;

// A control of the screen as laid out (809 × 591).
struct Control {
    std::string name;
    int left, top, width, height;
};

constexpr int kKeyWidth = 57, kKeyHeight = 46;
int column(int n) { return 8 + 60 * n; }
Control key(const std::string& name, int col, int top, int width = kKeyWidth) {
    return {name, column(col), top, width, kKeyHeight};
}

// The character keys that type (all but the disabled "_"), with what each types.
std::vector<Control> characterKeys() {
    std::vector<Control> keys;
    const std::string digits = "1234567890";
    for (int i = 0; i < 10; ++i) keys.push_back(key(std::string(1, digits[i]), i, 326, i == 9 ? 58 : kKeyWidth));
    const struct {
        const char* letters;
        int top;
    } rows[] = {{"qwertyuiop", 375}, {"asdfghjkl", 425}, {"zxcvbnm,./", 475}};
    for (const auto& row : rows) {
        for (int i = 0; row.letters[i] != 0; ++i) keys.push_back(key(std::string(1, row.letters[i]), i, row.top));
    }
    keys.push_back(key("ç", 9, 425));
    keys.push_back(key("space", 3, 524, 237));
    keys.push_back(key("\\", 9, 524));
    return keys;
}

// A character key by what it types.
Control characterKey(const std::string& name) {
    for (const Control& control : characterKeys()) {
        if (control.name == name) return control;
    }
    throw std::runtime_error("no character key " + name);
}

const Control kCapsLock = key("Caps Lock", 7, 524, 117);
const Control kShift = key("Shift", 1, 524, 114);
const Control kBackspace = key("Backspace", 11, 376);
const Control kClear = key("clear", 11, 426);
const Control kExit = key("exit", 0, 524);
const Control kEnter{"Enter", column(10), 475, 119, 95};
const Control kSearch{"tcbPesquisar", 730, 13, 64, 58};
const Control kRemove{"sbtRetorna", 730, 89, 64, 58};
const Control kConfirm{"sbtConfirma", 729, 508, 70, 62};
const Control kFirst{"sbtPrimeiro", 662, 101, 49, 46};
const Control kUp{"sbtRolarCima", 662, 150, 49, 46};
const Control kDown{"sbtRolarBaixo", 662, 207, 49, 46};
const Control kLast{"sbtUltimo", 662, 259, 49, 46};
Control group(int n) { return {"tcb" + std::to_string(n), 6 + 79 * (n - 1), 30, 75, 40}; }
// The grid in its panel at 9, 108 (642 × 195): orange column titles, then rows of 20 pixels.
constexpr int kGridLeft = 9, kGridTop = 108, kGridBottom = 108 + 195, kGridRowHeight = 20;
constexpr unsigned kHighlight = 0x000080;  // the highlighted row: navy

constexpr unsigned kGrey = 0x808080, kGreen = 0x22DD64, kOrange = 0xCC5B2C;

class DisplayFit : public testing::Test {
protected:
    void SetUp() override {
        try {
            server = std::make_unique<OwnXServer>(kDisplayWidth, kDisplayHeight);
        } catch (const std::exception& error) {
            GTEST_SKIP() << "no X server of the test's own: " << error.what();
        }
    }

    PosRun& start() {
        PosRunOptions options;
        options.environment.insert("QT_SCALE_FACTOR", QString::number(kScale));
        options.screenWidth = kFittedScreenWidth;
        options.screenHeight = kFittedScreenHeight;
        options.limitMs = 110000;
        run = std::make_unique<PosRun>(server->display(), PosRun::Mode::Once, options);
        return *run;
    }

    // Where a control of the layout lies in the screen's window, in the display's pixels.
    QRect shown(const Control& control) const {
        const double factor = double(run->screenGeometry().width) / kScreenWidth;
        return QRect(int(std::lround(control.left * factor)), int(std::lround(control.top * factor)),
                     int(std::lround(control.width * factor)), int(std::lround(control.height * factor)));
    }
    void click(const Control& control) {
        const QPoint centre = shown(control).center();
        run->click(centre.x(), centre.y());
    }
    void clickAll(const std::vector<Control>& controls) {
        for (const Control& control : controls) click(control);
    }
    static bool inside(const PosRun::Geometry& g) {
        return g.x >= 0 && g.y >= 0 && g.x + g.width <= kDisplayWidth && g.y + g.height <= kDisplayHeight;
    }
    // The right end of the typed code as the code line shows it, in the window's pixels; -1 while
    // it shows none. The code is navy, as the price is, but no price shows while the list is empty.
    int typedCodeEnd() {
        const QImage screen = server->display().image(run->screenWindow());
        const QRect line = shown({"code line", 84, 81, 651 - 84, 22});
        int end = -1;
        for (int y = line.top(); y <= line.bottom(); ++y) {
            for (int x = line.left(); x <= line.right(); ++x) {
                const QRgb colour = screen.pixel(x, y);
                if (qRed(colour) < 0x40 && qGreen(colour) < 0x40 && qBlue(colour) > 0x60) end = std::max(end, x);
            }
        }
        return end;
    }

    // The highlighted grid row, counted from 0 below the titles, or -1 when none is.
    int highlightedRow() {
        const QImage screen = server->display().image(run->screenWindow());
        const double factor = double(screen.width()) / kScreenWidth;
        const int x = int(std::lround((kGridLeft + 4) * factor));
        int titlesEnd = -1;
        for (int y = int(std::lround(kGridTop * factor)); y < int(std::lround(kGridBottom * factor)); ++y) {
            const unsigned colour = screen.pixel(x, y) & 0xFFFFFFu;
            if (colour == kOrange) titlesEnd = y + 1;
            if (colour == kHighlight && titlesEnd >= 0)
                return int(std::lround((y - titlesEnd) / (kGridRowHeight * factor)));
        }
        return -1;
    }

    std::unique_ptr<OwnXServer> server;
    std::unique_ptr<PosRun> run;
};

// The search's keys, as found on it: the digits, letters and Ç by their caption, and "Apagar",
// "Limpar", "Espaço"; its OK (green) and its Cancelar (orange).
struct SearchControls {
    std::map<std::string, QRect> keys;
    QRect ok, cancel;
};

SearchControls findSearchControls(const QImage& dialog) {
    SearchControls found;
    const std::vector<std::vector<QRect>> rows = RowsOf(SolidAreas(dialog, kGrey, 40, 40));
    const std::vector<std::vector<std::string>> captions{
        {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "Apagar"},
        {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "Limpar"},
        {"A", "S", "D", "F", "G", "H", "J", "K", "L", "Ç"},
        {"Z", "X", "C", "V", "B", "N", "M", "Espaço"},
    };
    if (rows.size() != captions.size()) return found;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].size() != captions[r].size()) return {};
        for (std::size_t k = 0; k < rows[r].size(); ++k) found.keys[captions[r][k]] = rows[r][k];
    }
    const std::vector<QRect> green = SolidAreas(dialog, kGreen, 60, 40);
    const std::vector<QRect> orange = SolidAreas(dialog, kOrange, 60, 40);
    if (green.size() == 1) found.ok = green.front();
    if (orange.size() == 1) found.cancel = orange.front();
    return found;
}

TEST_F(DisplayFit, everyControlOfTheScreenAndTheSearchIsInsideTheDisplayAndWorksByClick) {
    PosRun& pos = start();
    const PosRun::Geometry screen = pos.screenGeometry();
    ASSERT_TRUE(inside(screen)) << screen.x << "," << screen.y << " " << screen.width << "x" << screen.height;
    EXPECT_LE(std::abs(screen.centreX() - kDisplayWidth / 2), 1);
    EXPECT_LE(std::abs(screen.centreY() - kDisplayHeight / 2), 1);

    // Each group button opens its group's search, inside the display; Cancelar leaves it.
    for (int n : {2, 3, 1}) {
        SCOPED_TRACE(n);
        click(group(n));
        pos.waitForDialog();
        const PosRun::Geometry search = pos.dialogGeometry();
        EXPECT_TRUE(inside(search)) << search.x << "," << search.y << " " << search.width << "x" << search.height;
        const SearchControls controls = findSearchControls(server->display().image(pos.dialogWindow()));
        ASSERT_FALSE(controls.cancel.isEmpty()) << "no Cancelar found on the search";
        pos.clickDialog(controls.cancel.center().x(), controls.cancel.center().y());
        pos.waitForScreen();
    }

    // Every character key types: the typed code grows with each. The backslash is no character
    // of a code and types nothing; the clear key empties the code.
    int codeEnd = typedCodeEnd();
    EXPECT_EQ(codeEnd, -1) << "a code is shown before anything was typed";
    // A blank shows only before what follows it: "1", then a blank and "1" again.
    click(characterKey("1"));
    const int one = typedCodeEnd() - shown({"code", 84, 81, 0, 0}).x();
    clickAll({characterKey("space"), characterKey("1")});
    EXPECT_GT(typedCodeEnd() - shown({"code", 84, 81, 0, 0}).x(), 2 * one + 2) << "the space bar typed no blank";
    click(kClear);
    for (const Control& character : characterKeys()) {
        if (character.name == "space") continue;
        SCOPED_TRACE(character.name);
        click(character);
        const int end = typedCodeEnd();
        if (character.name == "\\")
            EXPECT_EQ(end, codeEnd);
        else
            EXPECT_GT(end, codeEnd);
        codeEnd = end;
    }
    click(kClear);
    EXPECT_EQ(typedCodeEnd(), -1);

    // Shift makes the next letter a capital, Caps Lock all of them, Backspace takes the last one
    // back; Enter adds the code's product.
    for (const char* letter : {"c", "a", "l", "g"}) clickAll({kShift, characterKey(letter)});
    click(kEnter);  // CALG
    click(kCapsLock);
    for (const char* letter : {"q", "q", "j", "g", "z"}) click(characterKey(letter));
    click(kBackspace);
    click(kEnter);  // QQJG

    // The search button: the search's own keys narrow it to one product, which OK chooses. A
    // first try wiped with Limpar, a letter too many taken back with Apagar.
    click(kSearch);
    pos.waitForDialog();
    const SearchControls search = findSearchControls(server->display().image(pos.dialogWindow()));
    ASSERT_EQ(search.keys.size(), 40u) << "the search's keys are not all in sight";
    ASSERT_FALSE(search.ok.isEmpty()) << "no OK found on the search";
    for (const char* caption : {"Q", "Limpar", "F", "R", "A", "X", "Apagar", "N", "G", "O", "Espaço", "C", "O", "M"}) {
        const QPoint centre = search.keys.at(caption).center();
        pos.clickDialog(centre.x(), centre.y());
    }
    pos.clickDialog(search.ok.center().x(), search.ok.center().y());  // Frango com Catupiry Grande
    pos.waitForScreen();

    // CALG (the first inserted, 0.334) shows last, below QQJG and FRCG (0.333).
    click(kFirst);
    EXPECT_EQ(highlightedRow(), 0);
    click(kDown);
    EXPECT_EQ(highlightedRow(), 1);
    click(kLast);
    EXPECT_EQ(highlightedRow(), 2);
    click(kUp);
    EXPECT_EQ(highlightedRow(), 1);
    click(kRemove);  // the second row shown: FRCG
    click(kConfirm);

    EXPECT_EQ(confirmedRows(pos.output()), (ConfirmedRows{{"CALG", "0.500"}, {"QQJG", "0.500"}}));
}

TEST_F(DisplayFit, theExitKeyInTheBottomCornerLeavesWithoutResult) {
    PosRun& pos = start();
    const PosRun::Geometry screen = pos.screenGeometry();
    ASSERT_TRUE(inside(screen));
    pos.type("CALG");
    pos.key("Return");
    click(kExit);

    EXPECT_EQ(pos.output(), "null\n");
}

// The one button of a message box as drawn: the lowest band of rows that differ from the box's
// background (the button row lies below the text, with a margin under it), across the columns
// that differ there.
QRect buttonOf(const QImage& box) {
    const QRgb background = box.pixel(2, 2);
    const auto differs = [&](int x, int y) {
        const QRgb colour = box.pixel(x, y);
        return std::abs(qRed(colour) - qRed(background)) > 24 || std::abs(qGreen(colour) - qGreen(background)) > 24 ||
               std::abs(qBlue(colour) - qBlue(background)) > 24;
    };
    const auto rowDiffers = [&](int y) {
        for (int x = 0; x < box.width(); ++x) {
            if (differs(x, y)) return true;
        }
        return false;
    };
    int bottom = box.height() - 3;  // above the box's own edge
    while (bottom >= 0 && !rowDiffers(bottom)) --bottom;
    int top = bottom;
    while (top > 0 && rowDiffers(top - 1)) --top;
    int left = box.width(), right = -1;
    for (int y = top; y <= bottom; ++y) {
        for (int x = 0; x < box.width(); ++x) {
            if (!differs(x, y)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    return bottom < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The fiscal printer's driver answers F1 with its whole report, 41 lines: at the display's scale
// the error box that shows it is some 750 pixels tall, for a display 540 high. It is shown inside
// the display, centred, its OK answers a real click, and the call goes on; C host, English.
TEST_F(DisplayFit, anErrorBoxTooTallForTheDisplayIsInsideItAndItsOkAnswersAClick) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString database = folder.filePath("empty.db");
    QFile(database).open(QIODevice::WriteOnly);  // the smallest working database
    std::string report = "The fiscal printer did not answer:";
    for (int attempt = 1; attempt <= 40; ++attempt) report += "\nattempt " + std::to_string(attempt) + ": no reply";
    QProcessEnvironment environment = server->display().environment();
    environment.insert("QT_SCALE_FACTOR", QString::number(kScale));
    environment.insert("LANG", "en_US.UTF-8");
    environment.remove("LC_ALL");
    environment.remove("LC_MESSAGES");
    const QStringList arguments{TAV_MODULE_FILE,
                                QString(TAV_HOST_LISTS) + "/candidates.xml",
                                QString(TAV_HOST_LISTS) + "/menu.xml",
                                QString::fromStdString("reports-fail=" + report),
                                "connection=Provider=SQLite;Data Source=" + database,
                                "c-call"};
    WindowedProgram host(server->display(), folder.path(), environment, TAV_C_HOST, arguments, 60000);
    host.waitForWindow(kFittedScreenWidth, kFittedScreenHeight);
    host.key("F1");
    host.waitForNextWindow();

    const std::string box = host.window();
    EXPECT_EQ(server->display().windowName(box), "Error");
    const WindowGeometry shown = server->display().geometry(box);
    ASSERT_TRUE(inside(shown)) << shown.x << "," << shown.y << " " << shown.width << "x" << shown.height;
    EXPECT_EQ(shown.height, kDisplayHeight) << "its height decides the factor";
    EXPECT_LE(std::abs(shown.centreX() - kDisplayWidth / 2), 2);
    EXPECT_LE(std::abs(shown.centreY() - kDisplayHeight / 2), 2);
    const QRect ok = buttonOf(server->display().image(box));
    ASSERT_FALSE(ok.isEmpty()) << "no button found on the box";
    EXPECT_GT(ok.left(), shown.width / 2) << "OK lies at the right";

    host.click(ok.center().x(), ok.center().y());
    EXPECT_TRUE(host.windowClosesWithin(5000)) << "the click on OK did not close the box";
    host.waitForWindow(kFittedScreenWidth, kFittedScreenHeight);
    host.key("Escape");
    const WindowedProgram::Ended ended = host.waitForEnd();
    EXPECT_EQ(ended.exitCode, 0) << ended.err;
    EXPECT_NE(ended.out.find("state\tNULL\tTAV52817_ERR_NONE"), std::string::npos)
        << "the call did not end as the operator left it: " << ended.out;
}

}  // namespace
