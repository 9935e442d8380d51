// What the native reader leaves out of a drawing or changes on the way in is told in one message
// at the end; a drawing that lost anything opens untitled, so that saving cannot put less in place
// of the file, and what the program saves of it reads back whole.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Dib.h"
#include "model/helpers/TextStream.h"
#include "model/shapes/ShapeFactory.h"
#include "model/shapes/containers/GroupShape.h"
#include "model/shapes/curves/CircleShape.h"
#include "model/shapes/picture/BitmapShape.h"
#include "model/shapes/text/TextShape.h"
#include "tests/document/DocumentTestSupport.h"

using namespace doctest;

namespace {

struct Count {  // a layer's count line: a number, or what stands there
    Count(int n) : line(std::to_string(n)) {}
    Count(const char* text) : line(text) {}
    std::string line;
};

std::string Drawing(const Count& count, const std::string& shapes) {
    return "$$TessarayText$$\n1\n[LAYERS]\n\t0\n\t1\n[LAYER]\n\tL\n\t7\n\t" + count.line + "\n" + shapes +
           "[EOF]\n";
}

std::string Text(const MCadShape& shape) {
    TextOutput out;
    out.precision(15);
    WriteShapeText(nullptr, out, &shape);
    return out.str();
}

const std::string kLine = "LINE\n\t0 0 10 10 0 0 0 1 3 5 2\n";

// A drawing of one line whose file holds those sections before its layers.
std::string Headed(const std::string& sections, const char* version = "1") {
    return "$$TessarayText$$\n" + std::string(version) + "\n" + sections + Drawing(1, kLine).substr(19);
}

// A height the file holds but whose measured box no number can.
std::string TallText() {
    MTextShape text;
    text.SetString("abcde");
    text.SetTextSize(1e308);
    return Text(text);
}

// A 4 x 4 picture whose bits end after 3 of their 48 bytes, at the next record's keyword.
const std::string kDamagedPicture =
    "BITMAP\n\t0 0 100 100\n\t14 BASE64 0\n\tQk1mAAAAAAAAADYAAAA=\n\t40 BASE64 0\n"
    "\tKAAAAAQAAAAEAAAAAQAYAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==\n\t48 BASE64 0\n\tAAAA\n";

// A picture whose header claims the pixels all a drawing's pictures may hold, and whose bits are 3
// bytes.
const std::string kDamagedLargePicture =
    "BITMAP\n\t0 0 100 100\n\t14 BASE64 0\n\tQk1mAAAAAAAAADYAAAA=\n\t40 BASE64 0\n"
    "\tKAAAAABAAAAAEAAAAQAgAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==\n\t48 BASE64 0\n\tAAAA\n";

// A dimension whose text height on paper no number holds in the drawing at its scale of 1:100.
const std::string kTallDimension =
    "SIZE\n\t0 0 10 0 0 5 10 5 5 5 0 0 0.35 0 0 16777216\n\tF\n\t1e308 2 8 2 1 1 3\n\t1\n\t10\n";

// A circle whose own numbers are finite but whose outline reaches past the largest number.
std::string FarCircle() {
    MCircleShape circle;
    circle.SetCircle(1e308, 0, 1e308);
    return Text(circle);
}

// A 24-bit picture of that size without its pixels, which it writes as zeros.
std::string Picture(int width, int height) {
    MBitmapShape picture;
    picture.SetRect(0, 100, 100, 0);
    picture.SetImage(std::make_unique<MDib>(width, height, 24));
    return Text(picture);
}

std::string Nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "GROUP\n\t1\n\t0 0 0\n";
    text += kLine;
    for (int i = 0; i < depth; ++i)
        text += "0\n";
    return text;
}

int Leaves(const MCadShape* top) {
    std::vector<const MCadShape*> pending{top};
    int leaves = 0;
    while (!pending.empty()) {
        const MCadShape* s = pending.back();
        pending.pop_back();
        const auto* group = dynamic_cast<const MGroupShape*>(s);
        leaves += group ? 0 : 1;
        for (int i = 0; group && i < group->GetShapeCount(); ++i)
            pending.push_back(group->GetShapeAt(i));
    }
    return leaves;
}

// The first layer's shapes by keyword; a group with the number of shapes it holds at any depth, a
// picture without its image marked.
std::string Kept(MTessarayDoc& doc) {
    std::string kept;
    const MLayer* layer = doc.GetLayers()->GetLayer(0);
    for (int i = 0; i < layer->GetSize(); ++i) {
        const MCadShape* s = layer->GetAt(i);
        kept += (kept.empty() ? "" : " ") + std::string(s->GetTypeName());
        if (dynamic_cast<const MGroupShape*>(s)) kept += "(" + std::to_string(Leaves(s)) + ")";
        if (const auto* picture = dynamic_cast<const MBitmapShape*>(s); picture && !picture->HasImage())
            kept += "(none)";
    }
    return kept;
}

class NativeFileLosses : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        dir = MakeTempDir("native_losses");
    }
    std::string dir;
};

}  // namespace

TEST_F(NativeFileLosses, WhatTheReaderLeavesOutIsToldOnceAndTheDrawingOpensUntitled) {
    SetBinaryBlockCompression(true);
    const char* kAfterEnd =
        "図面の終わりを示す行 ([EOF]) の後にも続きがあります。保存の途中で壊れたファイルかもしれません。";
    const char* kPaperReplaced =
        "用紙の大きさか縮尺か原点の位置に使えない値があったため、その値は既定の値に置き換えました。";
    const std::string picture = Picture(16384, 2731);  // half the pixels of all pictures, and more
    const struct {
        const char* name;
        Count count;
        std::string shapes;
        const char* kept;
        std::string note;
        bool untitled;
        std::optional<std::string> file = std::nullopt;  // in place of the layer of count and shapes
    } cases[] = {
        {"a number out of range", 2, "LINE\n\t0 0 1e308 1e309 0 0 0 1 3 5 2\n" + kLine, "LINE",
         "次の図形は読み込めませんでした:\n    LINE 1", true},
        {"a text measured infinite", 2, TallText() + kLine, "LINE",
         "次の図形は読み込めませんでした:\n    TEXT 1", true},
        {"a dimension measured infinite at the drawing's scale", 2, kTallDimension + kLine, "LINE",
         "次の図形は読み込めませんでした:\n    SIZE 1", true},
        {"a circle whose outline no number holds", 2, FarCircle() + kLine, "LINE",
         "次の図形は読み込めませんでした:\n    CIRCLE 1", true},
        {"a group's member", 1, "GROUP\n\t2\n\t0 0 0\n" + TallText() + kLine + "0\n", "GROUP(1)",
         "次の図形は読み込めませんでした:\n    TEXT 1", true},
        {"damaged pictures", 4, kDamagedPicture + kDamagedPicture + kDamagedPicture + kLine,
         "BITMAP(none) BITMAP(none) BITMAP(none) LINE", "壊れている画像 (3個) は読み込めませんでした。",
         true},
        {"pictures past the budget", 2, picture + picture, "BITMAP BITMAP(none)",
         "画像が合わせて大きすぎるため、残りの画像 (1個) は読み込みませんでした。", true},
        {"a damaged picture that claims the budget", 3, kDamagedLargePicture + Picture(4, 4) + Picture(4, 4),
         "BITMAP(none) BITMAP BITMAP", "壊れている画像 (1個) は読み込めませんでした。", true},
        {"a text line longer than a drawing keeps", 2,
         "TEXT\n\t0 0 10 -1 1 0 0 0 0 0 0 0 0 16777216 0 0 0 0 0\n\tF\n\t1\n\t" + std::string(70000, 'x') +
             "\n" + kLine,
         "TEXT LINE", "長すぎる文字列は途中までを読み込みました。", true},
        {"groups past the nesting limit", 2, Nested(kMaxGroupNesting + 1) + kLine, "GROUP(1) LINE",
         "グループの入れ子が200段を超える部分 (1段) は、グループを解いて読み込みました。", false},
        {"a shape count that is no number", "abc", kLine + kLine, "",
         "次の図形は読み込めませんでした:\n    LINE 2", true},
        {"a negative shape count", -1, kLine, "", "次の図形は読み込めませんでした:\n    LINE 1", true},
        {"a shape count too low", 1, kLine + TallText(), "LINE",
         "次の図形は読み込めませんでした:\n    TEXT 1", true},
        {"a NUL where a keyword begins", 2, std::string(1, '\0') + kLine + kLine, "",
         "次のレイヤーには、記録された数の図形がありませんでした:\n    \"L\" 2\n\n"
         "読めない行 (1行) は読み飛ばしました。\n\n次の図形は読み込めませんでした:\n    LINE 1",
         true},
        {"a kind unknown here", 3, "HATCH\n\t1 2 3\n" + kLine + "\x01\n\t0\n", "LINE",
         "読めない行 (1行) は読み飛ばしました。\n\n次の図形は読み込めませんでした:\n    HATCH 1", true},
        {"a shape count too high", 3, kLine + kLine, "LINE LINE",
         "次のレイヤーには、記録された数の図形がありませんでした:\n    \"L\" 1", true},
        {"a shape count of the largest int", 2147483647, kLine, "LINE",
         "次のレイヤーには、記録された数の図形がありませんでした:\n    \"L\" 2147483646", true},
        {"text after the end", 1, kLine, "LINE", kAfterEnd, true,
         Drawing(1, kLine) + "\n\t\n# note\n" + kLine},
        {"a save cut while it overwrote a longer drawing", 4, kLine + kLine, "LINE LINE",
         std::string(kAfterEnd) + "\n\n次のレイヤーには、記録された数の図形がありませんでした:\n    \"L\" 2",
         true, Drawing(4, kLine + kLine) + "\t0 10 10 0 0 1 3 5 2\n" + kLine + "[EOF]\n"},
        {"layers counted and none held", 0, "", "",
         "レイヤーは3000000個のはずですが、0個しかありませんでした。", true,
         "$$TessarayText$$\n1\n[LAYERS]\n\t0\n\t3000000\n[EOF]\n"},
        {"another version", 0, "", "LINE",
         "ファイル形式のバージョンが 99 で、このプログラムの扱うバージョン (1) と違います。"
         "読めない内容があったかもしれません。",
         true, Headed("", "99")},
        {"no bytes at all", 0, "", "", "ファイルは空 (0バイト) でした。新しい図面として開きました。", false,
         ""},
        {"a paper of no size at scale 0", 0, "", "LINE", kPaperReplaced, true,
         Headed("[PAPER]\n\tA4\n\t0mm×0mm\n\t0 0\n\t1 : 0\n\t0\n\t1 6\n")},
        {"a paper of negative sizes", 0, "", "LINE", kPaperReplaced, true,
         Headed("[PAPER]\n\tA4\n\t297mm×210mm\n\t-297 -210\n\t1 : 100\n\t0.01\n\t1 6\n")},
        {"a grid too fine for a number", 0, "", "LINE",
         "グリッドの間隔に使えない値があったため、既定の間隔に置き換えました。", true,
         Headed("[GRID]\n\t0 -1e-320\n")},
        {"an origin that is no number", 0, "", "LINE",
         "原点の座標に使えない値があったため、原点は読み込む前の位置のままです。", true,
         Headed("[ORIGIN]\n\tnan 4\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/in.qfd";
        WriteBytes(path, c.file ? *c.file : Drawing(c.count, c.shapes));
        MessageBoxRecorder boxes;
        MTessarayDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path));
        EXPECT_EQ(Kept(doc), c.kept);
        const std::size_t told = c.note.empty() ? 0 : 1;  // a file that lost nothing says nothing
        ASSERT_EQ(boxes.Messages().size(), told);
        if (told) {
            EXPECT_EQ(boxes.Messages()[0].text,
                      "\"" + path + "\"\n\n" + c.note +
                          (c.untitled ? "\n\n読み込めた部分を無題の図面として開きました。" : ""));
        }
        EXPECT_EQ(GetImported(), c.untitled ? 1 : 0);

        ASSERT_TRUE(doc.OnSaveDocument(dir + "/saved.qfd"));
        MTessarayDoc again;
        ASSERT_TRUE(again.OnOpenDocument(dir + "/saved.qfd"));
        EXPECT_EQ(boxes.Messages().size(), told);
        EXPECT_EQ(FileText(again), FileText(doc));
    }
}
