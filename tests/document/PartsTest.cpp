// The parts library: parts, lists, placement with rescaling, icons, and the parts file.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>

#include "document/ClassRegistry.h"
#include "document/parts/CadParts.h"
#include "document/parts/CadPartsList.h"
#include "model/CadView.h"
#include "model/Dib.h"
#include "model/PaperInfo.h"
#include "model/shapes/ShapeFactory.h"
#include "model/shapes/containers/GroupShape.h"
#include "model/shapes/curves/CircleShape.h"
#include "model/shapes/lines/LineShape.h"
#include "platform/Exceptions.h"
#include "platform/SafeFile.h"
#include "platform/TextFile.h"
#include "tests/support/TestSupport.h"

namespace {

// Null unless a test sets it. ActiveView hands it to the parts code through SetPartsViewProvider.
MCadView* g_activeView = nullptr;
MCadView* ActiveView() {
    return g_activeView;
}

class PartsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Shapes and parts must be registered before files can create them by name.
        RegisterDocumentClasses();
        RegisterPartsClasses();
        // No view is provided unless a test sets one, so loading runs without a view by default.
        SetPartsViewProvider(nullptr);
    }
    // The provider may point at a view inside this fixture, which is gone after the test.
    void TearDown() override { SetPartsViewProvider(nullptr); }

    static MCadShape* Line(double x1, double y1, double x2, double y2) {
        return new MLineShape({x1, y1}, {x2, y2});
    }
    // Each part is built on the fixture's view, by default with keepSize 1 and scale 1.0.
    MCadParts* Part(const std::string& name, MCadShape* shape, int keepSize = 1, double scale = 1.0) {
        return new MCadParts(&view, name, shape, keepSize, scale);
    }
    static std::string Written(const MCadPartsList& list) {
        TextOutput os;
        // Fifteen digits, matching what the file writes, so the texts can be compared byte for
        // byte.
        os.precision(15);
        list.WritePartsFile(os);
        return EncodeTextFile(os.str());
    }
    static void Load(MCadPartsList& list, const std::string& text) {
        TextInput is(text);
        list.LoadPartsFile(is);
    }
    // The icon pixel (x, y from the top left): true for black.
    static bool Black(const MDib& dib, int x, int y) {
        // Rows of the 32×32 icon are stored bottom-up, so y picks row 31 - y. Each row is
        // GetBitsSize() / 32 bytes.
        const BYTE* row = dib.GetBits() + (31 - y) * (dib.GetBitsSize() / 32);
        // Two 4-bit pixels per byte, the even x in the high nibble. For x = 5, y = 0 this reads
        // the low nibble of byte 2 in the last stored row.
        const int index = (x % 2 == 0) ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
        return index == 0;
    }
    static CRect BlackBounds(const MDib& dib) {
        // Starts inverted (left 32, right -1), so the first black pixel sets all four sides. The
        // rectangle stays inverted when there is none.
        CRect r(32, 32, -1, -1);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (Black(dib, x, y)) {
                    r.left = std::min<LONG>(r.left, x), r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x), r.bottom = std::max<LONG>(r.bottom, y);
                }
        return r;
    }

    // Paper at 1:1, so parts placed in this view are compared with a drawing scale of 1.0.
    MPaperInfo paper{MPaperSizeInfo("A4", "297mm×210mm", 297, 210), MPaperScaleInfo("1:1", 1.0), 1, 6};
    MCadView view{&paper};
    MessageBoxRecorder messages;
};

TEST_F(PartsTest, PartsFilesRoundTripByteForByte) {
    MCadPartsList list("家具");
    auto* group = new MGroupShape;
    group->AddShape(Line(0, 0, 10, 0));
    group->AddShape(Line(0, 0, 0, 5));
    group->SetBasePoint({1, 2});
    // keepSize 0 and scale 0.01 show up as the "\t0 0.01" line checked below.
    list.Add(Part("机", group, 0, 0.01));
    auto* circle = new MCircleShape;
    circle->SetCircle(3, 4, 2.5);
    // A scale of 1/3 cannot be written in 15 digits, so it checks that numbers come back exactly.
    list.Add(Part("丸", circle, 1, 1.0 / 3));
    const std::string first = Written(list);

    MCadPartsList again;
    Load(again, DecodeTextFile(first));
    ASSERT_EQ(again.GetSize(), 2);
    EXPECT_EQ(again.GetName(), "家具");
    // Loading a file does not mark the list as modified.
    EXPECT_EQ(again.m_modified, 0);
    EXPECT_EQ(again.GetAt(0)->m_name, "机");
    EXPECT_EQ(again.GetAt(0)->m_keepSize, 0);
    EXPECT_EQ(again.GetAt(0)->m_registeredScale, 0.01);
    EXPECT_EQ(again.GetAt(1)->m_registeredScale, 1.0 / 3) << "numbers come back exactly";
    ASSERT_NE(again.GetAt(1)->GetIcon(), nullptr);
    EXPECT_EQ(Written(again), first);

    // The layout line by line.
    const std::string text = DecodeTextFile(first);
    // The signature, version 2, [NAME], [SIZE] with the count, then [PARTS] with each part's name.
    EXPECT_EQ(text.rfind("$$TessarayPart$$\n2\n[NAME]\n\t家具\n[SIZE]\n\t2\n[PARTS]\n\t机\n", 0), 0u);
    // The keepSize and scale line comes before the shape text, which here starts with GROUP.
    EXPECT_NE(text.find("\n\t0 0.01\nGROUP\n"), std::string::npos);
    EXPECT_NE(text.find("\nICON\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 6), "[EOF]\n");
}

TEST_F(PartsTest, AHandWrittenFileReadsAndWritesBackUnchanged) {
    TextOutput shape;
    MLineShape line({0, 0}, {20, 10});
    WriteShapeText(nullptr, shape, &line);
    TextOutput icon;
    MDib dib(32, 32, 4);
    // A 4-bit 32×32 icon with palette entry 1 white, as the icons the parts make.
    dib.SetColorEntry(1, 0xFFFFFF);
    dib.CreateSection(nullptr);
    dib.WriteText(icon);
    // Built from the shape's and icon's own text writers, so writing the list must give back this
    // text exactly.
    const std::string text = "$$TessarayPart$$\n2\n[NAME]\n\tテスト\n[SIZE]\n\t1\n[PARTS]\n\t線\n\t1 0.02\n" +
                             shape.str() + "ICON\n" + icon.str() + "[EOF]\n";
    MCadPartsList list;
    Load(list, text);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list.GetAt(0)->m_name, "線");
    EXPECT_EQ(list.GetAt(0)->m_registeredScale, 0.02);
    EXPECT_EQ(Written(list), EncodeTextFile(text));
}

TEST_F(PartsTest, HeaderAndVersionAreChecked) {
    MCadPartsList list;
    list.m_path = "/x/a.qfp";
    const std::string rest = "\n[NAME]\n\tn\n[EOF]\n";
    try {
        // A blank after the signature is refused, with badIndex and the list's path.
        Load(list, "$$TessarayPart$$ \n2" + rest);
        FAIL() << "a header with a trailing blank was taken";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
        EXPECT_EQ(e.m_strFileName, "/x/a.qfp");
    }
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "\"/x/a.qfp\"ファイルの種類が違います。");
    // Both an empty text and a signature in other letter case are refused.
    EXPECT_THROW(Load(list, ""), CArchiveException);
    EXPECT_THROW(Load(list, "$$tessaraypart$$\n2" + rest), CArchiveException);

    // Versions up to 2 are read, including 0 and negative ones; 3 is refused with a version
    // message.
    for (const char* version : {"1", "0", "-4", "2"}) {
        Load(list, std::string("$$TessarayPart$$\n") + version + rest);
        EXPECT_EQ(list.GetName(), "n") << version;
    }
    EXPECT_THROW(Load(list, "$$TessarayPart$$\n3" + rest), CArchiveException);
    EXPECT_EQ(messages.Messages().back().text, "\"/x/a.qfp\"このファイルのバージョンには対応していません。");
}

TEST_F(PartsTest, TheSectionLoopToleratesWhatItDoesNotKnow) {
    MCadPartsList source("s");
    for (int i = 0; i < 3; ++i)
        source.Add(Part("p" + std::to_string(i), Line(0, 0, i + 1, 0)));
    std::string text = DecodeTextFile(Written(source));

    // The count after [SIZE] does not limit reading.
    MCadPartsList list;
    std::string says1 = text;
    // Replaces the 9 characters "[SIZE]\n\t3". The count says 1, but all three parts are read.
    says1.replace(says1.find("[SIZE]\n\t3"), 9, "[SIZE]\n\t1");
    Load(list, says1);
    EXPECT_EQ(list.GetSize(), 3);

    // Lines before [NAME], comments, and unknown sections, which swallow their next line.
    std::string noisy = text;
    // The stray line and the comment are passed over. [OTHER] swallows the "[NAME]" after it, and
    // "\tswallowed" is then a stray line, so the real [NAME] still gives "s".
    noisy.replace(noisy.find("[NAME]"), 0, "stray line\n#comment\n[OTHER]\n[NAME]\n\tswallowed\n");
    Load(list, noisy);
    EXPECT_EQ(list.GetName(), "s");
    EXPECT_EQ(list.GetSize(), 3);

    // A damaged number is skipped with the rest of its line.
    std::string damaged = text;
    // The unreadable count is skipped, and the parts are read as before.
    damaged.replace(damaged.find("[SIZE]\n\t3"), 9, "[SIZE]\n\tthree");
    Load(list, damaged);
    EXPECT_EQ(list.GetSize(), 3);
}

TEST_F(PartsTest, KeepSizeIsOneBitOfTheNumberRead) {
    MCadPartsList source("s");
    source.Add(Part("a", Line(0, 0, 1, 0)));
    source.Add(Part("b", Line(0, 0, 2, 0)));
    std::string text = DecodeTextFile(Written(source));
    // "\t1 1\n" is each part's keepSize and scale. The first replace hits part a, the second part
    // b. 3 gives keepSize 1 and 2 gives 0, so only the lowest bit counts.
    text.replace(text.find("\t1 1\n"), 5, "\t3 1\n");
    text.replace(text.find("\t1 1\n"), 5, "\t2 1\n");
    MCadPartsList list;
    Load(list, text);
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list.GetAt(0)->m_keepSize, 1);
    EXPECT_EQ(list.GetAt(1)->m_keepSize, 0);
}

TEST_F(PartsTest, APartWithoutItsIconLineKeepsTheNextPart) {
    MCadPartsList source("s");
    source.Add(Part("a", Line(0, 0, 1, 0)));
    source.Add(Part("b", Line(0, 0, 2, 0)));
    std::string text = DecodeTextFile(Written(source));
    // Take out the first part's icon: the second "[PARTS]" follows the shape directly.
    const std::size_t icon = text.find("ICON\n");
    // Erases from "ICON\n" up to the next "[PARTS]", so the first part has no icon.
    text.erase(icon, text.find("[PARTS]", icon) - icon);

    MCadPartsList list;
    Load(list, text);
    EXPECT_EQ(list.GetSize(), 1);  // without a view the first part has no icon and is dropped
    EXPECT_EQ(list.GetAt(0)->m_name, "b");

    // With a view available, the first part is kept and gets an icon.
    g_activeView = &view;
    SetPartsViewProvider(ActiveView);
    Load(list, text);
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list.GetAt(0)->m_name, "a");
    EXPECT_NE(list.GetAt(0)->GetIcon(), nullptr);
    EXPECT_EQ(list.GetAt(1)->m_name, "b");
}

TEST_F(PartsTest, PlacementKeepsTheSizeOnPaperWhenAsked) {
    // Registered at scale 0.01 and placed on a drawing at 0.02 with keepSize 0. The factor 0.01 /
    // 0.02 = 0.5 shrinks the line about its centre (50, 0), so 0 becomes 25 and 100 becomes 75.
    MCadParts scaled(&view, "s", Line(0, 0, 100, 0), 0, 0.01);
    MPaperInfo drawing(MPaperSizeInfo("A4", "", 297, 210), MPaperScaleInfo("1:50", 0.02), 1, 6);
    MCadView drawingView(&drawing);
    std::unique_ptr<MCadShape> copy(scaled.Instantiate(&drawingView));
    auto* line = dynamic_cast<MLineShape*>(copy.get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->m_start, MFloatPoint(25, 0));  // halved about the centre (50, 0)
    EXPECT_EQ(line->m_end, MFloatPoint(75, 0));
    // Instantiate returns a new shape, which the caller owns; the part keeps its own.
    EXPECT_NE(copy.get(), scaled.GetShape());

    // Same scale as the drawing: factor 1, no change.
    MCadParts same(&view, "s", Line(0, 0, 100, 0), 0, 0.02);
    copy.reset(same.Instantiate(&drawingView));
    EXPECT_EQ(dynamic_cast<MLineShape*>(copy.get())->m_end, MFloatPoint(100, 0));
    // With keepSize 1, the line keeps its length whatever the scales are.
    MCadParts kept(&view, "s", Line(0, 0, 100, 0), 1, 0.01);
    copy.reset(kept.Instantiate(&drawingView));
    EXPECT_EQ(dynamic_cast<MLineShape*>(copy.get())->m_end, MFloatPoint(100, 0));
}

TEST_F(PartsTest, IconsAreCentredAndReducedToFit) {
    // 5 mm at 96 dpi is about 19 pixels: drawn at zoom 1, centred.
    MCadParts small(&view, "s", Line(0, 0, 5, 0), 1, 1.0);
    ASSERT_NE(small.GetIcon(), nullptr);
    const MDib& icon = *small.GetIcon();
    EXPECT_EQ(icon.GetSize().cx, 32);
    EXPECT_EQ(icon.GetHeader()->biBitCount, 4);
    EXPECT_EQ(icon.GetColorEntry(1), 0xFFFFFFu);
    const CRect b = BlackBounds(icon);
    // 5 mm at 96 dpi is 5 / 25.4 × 96 ≈ 18.9 pixels. Its ends add up to about 31, which puts the
    // line in the middle of 0…31.
    EXPECT_NEAR(b.right - b.left, 19, 1);
    EXPECT_NEAR(b.left + b.right, 31, 2);
    EXPECT_NEAR(b.top, 16, 1);
    EXPECT_FALSE(Black(icon, 0, 0));

    // At 100 × 50 mm the drawing is reduced to the icon's width, and the 2:1 shape gives a height
    // of about 15.
    MCadParts large(&view, "l", Line(0, 0, 100, 50), 1, 1.0);
    const CRect l = BlackBounds(*large.GetIcon());
    EXPECT_NEAR(l.right - l.left, 31, 1);
    EXPECT_NEAR(l.bottom - l.top, 15, 1);
    // Drawing the icon changes the view's zoom only while it draws.
    EXPECT_EQ(view.zoom, 1.0);  // restored
}

TEST_F(PartsTest, ClonesShareNothing) {
    MCadParts part(&view, "p", Line(0, 0, 5, 0), 0, 0.5);
    // The clone gets its own shape and icon; moving the clone's shape leaves the original's start
    // at (0, 0).
    std::unique_ptr<MCadParts> clone(CloneParts(part));
    EXPECT_EQ(clone->m_name, "p");
    EXPECT_EQ(clone->m_keepSize, 0);
    EXPECT_EQ(clone->m_registeredScale, 0.5);
    ASSERT_NE(clone->GetShape(), part.GetShape());
    ASSERT_NE(clone->GetIcon(), part.GetIcon());
    EXPECT_EQ(clone->GetIcon()->GetBitsSize(), part.GetIcon()->GetBitsSize());
    clone->GetShape()->Move({1, 1});
    EXPECT_EQ(dynamic_cast<MLineShape*>(part.GetShape())->m_start, MFloatPoint(0, 0));
}

TEST_F(PartsTest, ListsTrackChangesAndGuardTheirIndexes) {
    MCadPartsList list("a");
    EXPECT_EQ(list.m_modified, 0);
    EXPECT_EQ(list.GetCurrent(), nullptr);
    // An empty list gives nullptr, with or without a view.
    EXPECT_EQ(list.GetCurrent(&view), nullptr);
    MCadParts* p = Part("p", Line(0, 0, 1, 0));
    // Add returns the new index and marks the list modified.
    EXPECT_EQ(list.Add(p), 0);
    EXPECT_EQ(list.m_modified, 1);
    EXPECT_EQ(list.GetAt(0), p);
    // Indexes outside 0…size-1 give nullptr instead of failing.
    EXPECT_EQ(list.GetAt(1), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);
    // The placed shape belongs to the caller, so it is held in a unique_ptr.
    std::unique_ptr<MCadShape> placed(list.GetCurrent(&view));
    EXPECT_NE(placed, nullptr);
    list.m_modified = 0;
    // An index outside the list changes nothing and leaves the flag clear.
    list.RemoveAt(5);
    EXPECT_EQ(list.m_modified, 0);
    list.RemoveAt(0);
    EXPECT_EQ(list.m_modified, 1);
    EXPECT_EQ(list.GetSize(), 0);
    delete p;  // taken out, not deleted
    list.SetName("b");
    EXPECT_EQ(list.GetName(), "b");

    MCadPartsListList lists;
    auto* first = new MCadPartsList("1");
    first->m_path = "/p/1.qfp";
    lists.Add(first);
    EXPECT_EQ(lists.GetCurrent(), first);
    EXPECT_EQ(lists.GetAt(1), nullptr);
    // FindPath compares stored paths and gives -1 when none matches.
    EXPECT_EQ(lists.FindPath("/p/1.qfp"), 0);
    EXPECT_EQ(lists.FindPath("/p/2.qfp"), -1);
}

TEST_F(PartsTest, ListsAreSavedAndLoadedThroughFiles) {
    const std::string dir = MakeTempDir("PartsFiles");
    MCadPartsList list("保存");
    list.m_path = dir + "/a.qfp";
    list.Add(Part("p", Line(0, 0, 3, 4)));
    ASSERT_TRUE(SavePartsListFile(list));
    std::ifstream in(list.m_path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The saved bytes equal Written's output, and their lines end in CRLF.
    EXPECT_EQ(bytes, Written(list));
    EXPECT_NE(bytes.find("\r\n"), std::string::npos);

    MCadPartsList loaded;
    // Loading through the file also records the path on the list.
    LoadPartsListFile(loaded, list.m_path);
    EXPECT_EQ(loaded.m_path, list.m_path);
    EXPECT_EQ(loaded.GetName(), "保存");
    EXPECT_EQ(loaded.GetSize(), 1);

    MCadPartsList missing;
    // A missing file throws and shows the same message as a file of the wrong kind.
    EXPECT_THROW(LoadPartsListFile(missing, dir + "/none.qfp"), CArchiveException);
    EXPECT_EQ(messages.Messages().back().text, "\"" + dir + "/none.qfp\"ファイルの種類が違います。");

    // The folder does not exist: the save returns false and adds a message.
    list.m_path = dir + "/no/such/folder/a.qfp";
    const std::size_t before = messages.Messages().size();
    EXPECT_FALSE(SavePartsListFile(list));
    EXPECT_GT(messages.Messages().size(), before);
}

// Two instances of the program with one parts file: before, each wrote its whole list, so a part
// one added was gone when the other added one. Now a write takes in what the file gained, lost and
// renamed since the list read it; this side's change wins where both changed one part.
TEST_F(PartsTest, TwoListsOverOneFileKeepEachOthersChanges) {
    const std::string path = MakeTempDir("PartsTwoInstances") + "/shared.qfp";
    // "+N" adds a part N (of a content of its own), "-N" removes it, "N>M" renames it, "=M" the list.
    const auto change = [this](MCadPartsList& list, const std::string& what) {
        const std::size_t arrow = what.find('>');
        const std::string name = arrow == std::string::npos ? what.substr(1) : what.substr(0, arrow);
        int at = 0;
        while (at < list.GetSize() && list.GetAt(at)->m_name != name)
            ++at;
        if (what[0] == '+') {
            list.Add(Part(name, Line(0, 0, name.back(), 0)));
        } else if (what[0] == '-') {
            delete list.GetAt(at);
            list.RemoveAt(at);
        } else if (what[0] == '=') {
            list.SetName(name);
        } else {
            list.GetAt(at)->m_name = what.substr(arrow + 1);
        }
    };
    const auto names = [](const MCadPartsList& list) {
        std::string names = list.GetName();
        for (int i = 0; i < list.GetSize(); ++i)
            names += " " + list.GetAt(i)->m_name;
        return names;
    };
    const struct {
        const char *what, *first, *second, *expected;
    } rows[] = {
        {"both add", "+FromA", "+FromB", "list P1 P2 FromA FromB"},
        {"removed there", "-P1", "+FromB", "list P2 FromB"},
        {"removed here", "+FromA", "-P2", "list P1 FromA"},
        {"renamed on both sides", "P1>A1", "P2>B2", "list A1 B2"},
        {"one renamed on both sides", "P1>A1", "P1>B1", "list B1 P2"},
        {"renamed here, removed there", "-P1", "P1>B1", "list P2 B1"},
        {"the list renamed there", "=A's", "+FromB", "A's P1 P2 FromB"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        MCadPartsList base("list");
        base.m_path = path;
        base.Add(Part("P1", Line(0, 0, 1, 0)));
        base.Add(Part("P2", Line(0, 0, 2, 0)));
        ASSERT_TRUE(SavePartsListFile(base));
        MCadPartsList first, second;
        LoadPartsListFile(first, path);
        LoadPartsListFile(second, path);
        change(first, row.first);
        bool tookIn = true;
        ASSERT_TRUE(SavePartsListFile(first, &tookIn));
        // The file has not changed since the first list read it, so nothing is taken in.
        EXPECT_FALSE(tookIn);
        change(second, row.second);
        ASSERT_TRUE(SavePartsListFile(second, &tookIn));
        EXPECT_TRUE(tookIn);
        EXPECT_EQ(names(second), row.expected);
        MCadPartsList file;
        LoadPartsListFile(file, path);
        EXPECT_EQ(names(file), row.expected);
        // The first takes in the second's change in turn.
        ASSERT_TRUE(SavePartsListFile(first));
        EXPECT_EQ(names(first), row.expected);
    }

    // A write that fails leaves the list as it was, parts and names.
    MCadPartsList first, second;
    LoadPartsListFile(first, path);
    LoadPartsListFile(second, path);
    change(first, "+FromA");
    ASSERT_TRUE(SavePartsListFile(first));
    change(second, "P1>B1");
    const std::string before = names(second);
    const MCadParts* kept = second.GetAt(0);
    const CSafeFile::StepHook previous =
        CSafeFile::SetStepHook([](CSafeFile::Step step) { return step == CSafeFile::kStepWrite ? EIO : 0; });
    EXPECT_FALSE(SavePartsListFile(second));
    CSafeFile::SetStepHook(previous);
    // After the failed write the names are as they were, and the same part object stays in place.
    EXPECT_EQ(names(second), before);
    EXPECT_EQ(second.GetAt(0), kept);
}

}  // namespace
