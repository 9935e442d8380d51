// What the text form's readers leave out of one file (a drawing, a parts file), counted while it is
// read so that the file's reader tells it all in one message at the end. The readers report into the
// record of the innermost scope alive; without one (a shape or picture read alone) nothing is
// counted and a picture tells its own failure.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class MCadShape;
class MCadView;
class MPaperInfo;

class MTextReadLosses {
public:
    // Makes losses the record that the readers report into while it lives.
    class Scope {
    public:
        explicit Scope(MTextReadLosses& losses);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        MTextReadLosses* m_previous;
    };

    MTextReadLosses();
    ~MTextReadLosses();
    MTextReadLosses(MTextReadLosses&&) noexcept;
    MTextReadLosses& operator=(MTextReadLosses&&) noexcept;

    // The record of the innermost scope; null when none is alive.
    static MTextReadLosses* Current();

    // True when the shape's values are finite as read and, for a shape with a text (other than a
    // plain group, whose members were checked already), once measured where its numbers could make
    // the measure infinite; else it is counted as dropped under its keyword.
    bool Admit(MCadShape& shape);
    // The paper whose scale turns lengths given on paper (a dimension's text height) into the
    // drawing's when shapes are measured; without one they are measured at 1:1. It stays the
    // caller's and must outlive the reading.
    void MeasureOn(const MPaperInfo* paper);
    // A shape of that keyword that the file could not give whole.
    void DropShape(const std::string& keyword);
    // A record that nothing reads (a kind unknown here, one past its list's count): listed under its
    // keyword where it has the form of one, else counted as a line that could not be read.
    void LoseRecord(std::string_view keyword);
    void PictureDamaged();
    // An embedded object that could not be read; its shape is left out.
    void ObjectDamaged() { ++m_damagedObjects; }
    int GetDamagedObjects() const { return m_damagedObjects; }
    // Pixels of pictures are limited for the whole file: whether a picture that claims bytes still
    // fits, taking the bytes that a picture's lines gave, counting one left out.
    bool PictureFits(std::size_t bytes) const;
    void TakePicture(std::size_t bytes);
    void LeavePictureOut();
    // A text line longer than a drawing keeps was cut.
    void TextCut() { m_textsCut = true; }
    // Groups nested past the limit were folded into the deepest one kept; the deepest fold counts.
    void FoldedLevels(int levels);
    // Something of the file as a whole that the drawing does not hold as the file says (a value put
    // in place of one it could not take, a list shorter than its count), in the program's words;
    // told once, before the shapes.
    void Note(std::string_view sentence);

    // Whether a shape, picture or part of a text of the file is not in what was read, or a note was
    // made (folding keeps every shape).
    bool LeftOut() const;
    bool IsEmpty() const { return !LeftOut() && m_foldedLevels == 0; }
    // The paragraphs that tell it, in the program's words; empty when there is nothing to tell.
    std::string GetText() const;

private:
    std::vector<std::string> m_notes;
    std::map<std::string, int> m_dropped;
    int m_damagedPictures = 0;
    int m_damagedObjects = 0;
    int m_picturesLeftOut = 0;
    int m_foldedLevels = 0;
    int m_unreadLines = 0;
    bool m_textsCut = false;
    std::size_t m_pictureBytesLeft;
    const MPaperInfo* m_paper = nullptr;
    std::unique_ptr<MCadView> m_measure;
};
