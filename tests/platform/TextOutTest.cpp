// Texts drawn one after another on images and on a printer's page draw what they draw when the
// font of each is set anew: a font kept from the text before changes no pixel and no page content.
// Every kind of text has its size in pixels on any image and its size on the sheet when printed.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/DC.h"
#include "platform/gdi/QtGdi.h"
#include "platform/ui/Print.h"
#include "tests/support/TestSupport.h"
#include "tests/view/output/PdfTestSupport.h"

namespace {

// Runs of texts in one font, as in a drawing: kana, half-width kana, kanji, emoji, characters
// without a code page 932 form, vertical faces, underline, strike-out, turns and narrow widths.
void DrawTexts(CDC& dc, unsigned round, int side, bool fontAnew) {
    const char* const pieces[] = {"A",  "g",  " ",  "1", "ｱ", "ﾟ", "あ",
                                  "漢", "Ａ", "　", "€", "😀", "⌀", "\xE3\x81"};
    const char* const faces[] = {"ＭＳ ゴシック", "ＭＳ 明朝", "@ＭＳ ゴシック", "Arial"};
    std::mt19937 random(round);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    LOGFONT lf, other;
    other.lfHeight = 77;
    dc.SetBkMode(TRANSPARENT);
    for (int i = 0; i < 300; ++i) {
        if (i == 0 || pick(4) == 0) {
            lf.lfHeight = 4 + pick(40);
            lf.lfWidth = pick(3) ? 0 : lf.lfHeight / 3;
            lf.lfEscapement = pick(4) * 450;
            lf.lfWeight = pick(2) ? FW_BOLD : 0;
            lf.lfUnderline = pick(4) == 0;
            lf.lfStrikeOut = pick(4) == 0;
            lf.lfFaceName = faces[pick(std::size(faces))];
        }
        std::string text;
        for (int n = 1 + pick(10); n > 0; --n)
            text += pieces[pick(std::size(pieces))];
        const int x = pick(side), y = pick(side);
        dc.SetTextColor(RGB(pick(256), pick(256), pick(256)));
        // A text in another font beyond the target first puts that font on the painter.
        auto draw = [&](const LOGFONT& f, int px, int py, const std::string& t) {
            CFont font;
            font.CreateFontIndirect(&f);
            CFont* old = dc.SelectObject(&font);
            dc.TextOut(px, py, t);
            dc.SelectObject(old);
        };
        if (fontAnew) draw(other, -30000, -30000, "x");
        draw(lf, x, y, text);
    }
}

}  // namespace

TEST(TextOutTest, AKeptFontChangesNoPixel) {
    for (bool mono : {false, true}) {
        auto draw = [&](bool fontAnew) {
            CDC screen, dc;
            CBitmap bitmap;
            dc.CreateCompatibleDC(&screen);  // a fresh memory context gives one bit
            bitmap.CreateCompatibleBitmap(mono ? &dc : &screen, 300, 300);
            CBitmap* old = dc.SelectObject(&bitmap);
            dc.PatBlt(0, 0, 300, 300, WHITENESS);
            DrawTexts(dc, 29, 280, fontAnew);
            dc.SelectObject(old);
            return bitmap.GetSurface()->image.copy();
        };
        draw(false);  // fallback faces settle at their first use in the process
        const QImage kept = draw(false);
        EXPECT_EQ(kept, draw(true)) << mono;
        QImage blank = kept;
        blank.fill(Qt::white);
        EXPECT_NE(kept, blank);
    }
}

TEST(TextOutTest, AKeptFontChangesNoPrintedContent) {
    ResetProgramState();
    const CPrinterSettings saved = AfxGetPrinterSettings();
    const std::string dir = MakeTempDir("text_out");
    auto print = [&](bool fontAnew) {
        CPrinterSettings settings;
        settings.outputFile = dir + (fontAnew ? "/anew.pdf" : "/kept.pdf");
        {
            CPrinterDC dc;
            if (!dc.CreatePrinterDC(settings) || dc.StartDoc("texts") <= 0 || dc.StartPage() <= 0)
                return std::string();
            DrawTexts(dc, 37, 2000, fontAnew);
            dc.EndPage();
            dc.EndDoc();
        }
        std::ifstream in(settings.outputFile, std::ios::binary);
        const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string content;
        for (std::size_t at = 0; (at = file.find("stream\n", at)) != std::string::npos; at += 7)
            content += pdftest::Inflate(file.substr(at + 7, file.find("endstream", at) - at - 7)) + "\n";
        return content;
    };
    const std::string kept = print(false);
    EXPECT_NE(kept.find(" Tj"), std::string::npos);
    EXPECT_EQ(kept, print(true));
    AfxGetPrinterSettings() = saved;
}

namespace {

const std::string kText = "平面図 AB";

// The bounding box of the dark pixels.
QRect InkBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160) box |= QRect(x, y, 1, 1);
    return box;
}

void DrawText(CDC& dc, const char* face, int escapement, int height, int x, int y) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfEscapement = escapement;
    lf.lfFaceName = face;
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(x, y, kText);
    dc.SelectObject(old);
}

// The text's ink, in pixels, on an image of the font resolution dpi (a desktop's font setting makes
// images and widgets of its own).
QRect InkOnImage(int dpi, const char* face, int escapement, int height) {
    QImage image(1000, 1000, QImage::Format_RGB32);
    image.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(image.dotsPerMeterX());
    image.fill(Qt::white);
    {
        CDC dc;
        AttachImage(dc, &image);
        DrawText(dc, face, escapement, height, 300, 400);
    }
    return InkBox(image).translated(-300, -400);
}

}  // namespace

TEST(TextOutTest, TextsFillTheBoxTheirMeasureAtAnotherHeightGivesOnAnyDevice) {
    // A text's box is its measure at one height, scaled (the text tool's frame shows it).
    LOGFONT hundred;
    hundred.lfHeight = 100;
    hundred.lfFaceName = "ＭＳ ゴシック";
    const double perHeight = CDC::MeasureTextExtent(hundred, kText).cx / 100.0;
    for (int dpi : {96, 144})
        for (int height : {8, 11, 13, 23}) {
            // Within the box, and across it but for the last character's side bearing.
            const int ink = InkOnImage(dpi, "ＭＳ ゴシック", 0, height).right() + 1;
            EXPECT_LE(ink, perHeight * height + 1) << dpi << " dpi, " << height;
            EXPECT_GT(ink, perHeight * height - 3) << dpi << " dpi, " << height;
        }
}

TEST(TextOutTest, PrintedTextsHaveTheSizeTheyHaveOnScreen) {
    // Plain, turned, vertical, and large enough to go as a path; heights in millimetres.
    const struct {
        const char* face;
        int escapement;
        double mm;
    } kinds[] = {{"ＭＳ ゴシック", 0, 5},
                 {"ＭＳ 明朝", 450, 8},
                 {"ＭＳ ゴシック", 0, 30},
                 {"@ＭＳ ゴシック", 2700, 6},
                 {"@ＭＳ 明朝", 2700, 25}};
    const auto pixels = [](double mm, double dpi) { return -static_cast<int>(std::lround(mm * dpi / 25.4)); };
    ResetProgramState();
    const std::string dir = MakeTempDir("text_print");
    CPrinterSettings settings;
    settings.outputFile = dir + "/kinds.pdf";
    {
        CPrinterDC dc;
        ASSERT_TRUE(dc.CreatePrinterDC(settings) && dc.StartDoc("kinds") > 0);
        const double dpi = dc.GetDeviceCaps(LOGPIXELSY);
        for (const auto& k : kinds) {
            ASSERT_GT(dc.StartPage(), 0);
            DrawText(dc, k.face, k.escapement, pixels(k.mm, dpi), static_cast<int>(dpi * 2),
                     static_cast<int>(dpi * 3));
            dc.EndPage();
        }
        dc.EndDoc();
    }
    const std::string command =
        "pdftoppm -r 96 -png '" + settings.outputFile + "' '" + dir + "/page' 2>/dev/null";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    int page = 0;
    for (const auto& k : kinds) {
        const QImage printed(QString::fromStdString(dir + "/page-" + std::to_string(++page) + ".png"));
        ASSERT_FALSE(printed.isNull()) << page;
        const QRect ink = InkBox(printed), screen = InkOnImage(96, k.face, k.escapement, pixels(k.mm, 96));
        EXPECT_NEAR(ink.width(), screen.width(), 2) << k.face << " " << k.mm;
        EXPECT_NEAR(ink.height(), screen.height(), 2) << k.face << " " << k.mm;
    }
}
