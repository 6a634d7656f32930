#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class cmcEeprom;

// One run of image addresses, both ends included. A list of them ends at its last
// element or at the first pair whose first address is greater than its last.
struct CloneRange {
    int32_t first;
    int32_t last;
};

// The clone-data file: address ranges of a memory image as lines of hex text,
// headed by the model words, a comment and the memory-map revision.
// Save and Load only answer their result; the caller tells the person (the
// program through its file error box, a tool on its error output).
class cmcQcfFile {
public:
    // Results of Save, Load and CheckCoverage; each failure has its own message.
    enum Code : int {
        kOk = 0,
        kFileOpen = 1,   // the file cannot be opened (or created)
        kFileAccess = 2, // writing (or reading) the file failed part-way
        kModel = 3,      // model word A refused
        kExtra = 4,      // variant word B refused
        kMapRev = 5,     // map revision missing or refused
        kFormat = 6,     // malformed header or data line
        kCoverage = 7,   // an expected address is missing
        kData = 8,       // data outside the image or the expected ranges
        kNewer = 9,      // the image is newer than the program
    };

    // What Save and Load answer: the code and, when the file system refused, its
    // reason ("No such file or directory"); the reason is empty for every other code.
    struct Result {
        int code = kOk;
        std::string detail;
    };

    // Answers true to accept the file's map revision.
    using MapRevCheck = std::function<bool(int mapRev)>;
    // Answers true to accept the model words; on refusal sets code to report.
    using ModelCheck = std::function<bool(uint32_t modelId, uint32_t variantCode, int& code)>;

    // The image every later call reads or fills; it must outlive this object.
    void AttachImage(cmcEeprom& image);

    void SetModelId(uint32_t modelId) { modelId_ = modelId; }
    void SetVariantCode(uint32_t variantCode) { variantCode_ = variantCode; }
    void SetComment(std::string_view comment) { comment_ = comment; }
    void SetMapRev(int mapRev) { mapRev_ = mapRev; }
    int MapRev() const { return mapRev_; }
    void SetMapRevCheck(MapRevCheck check) { mapRevCheck_ = std::move(check); }
    void SetModelCheck(ModelCheck check) { modelCheck_ = std::move(check); }

    // Writes the ranges of the image to a new file that replaces `fileName` only
    // once it is complete: a failed save leaves the previous file as it was.
    Result Save(const std::string& fileName, std::span<const CloneRange> ranges);

    // Reads a file into the image. With ranges, the file must cover exactly them.
    // The map revision is taken from the comment lines before the first data line
    // (a later one is a plain comment); a file with data lines must give one. Only a
    // regular file is read (a pipe or a device is refused with kFileOpen). On failure the image is left byte for byte
    // as it was, and the map revision too.
    Result Load(const std::string& fileName);
    Result Load(const std::string& fileName, std::span<const CloneRange> ranges);

    // Compares the addresses the last load read with the ranges: 0 when equal,
    // kData when something lies outside them, kCoverage when something is missing.
    int CheckCoverage(std::span<const CloneRange> ranges);

private:
    cmcEeprom& Image() const;
    Result LoadRestoring(const std::string& fileName, const std::span<const CloneRange>* ranges);
    Result Read(const std::string& fileName, const std::span<const CloneRange>* ranges);
    int ReadHeader(std::istream& in) const;
    int CheckModelWords(uint32_t modelId, uint32_t variantCode) const;
    int ReadBody(std::istream& in);
    void ReadCommentLine(std::string_view line);
    int ParseDataLine(std::string_view line);
    std::string FormatFile(std::span<const CloneRange> ranges) const;
    void AppendDataLines(std::string& out, const CloneRange& range) const;
    template <typename Visit>
    void ForEachRange(std::span<const CloneRange> ranges, Visit visit) const;

    cmcEeprom* image_ = nullptr;
    uint32_t modelId_ = 0;
    uint32_t variantCode_ = 0;
    std::string comment_;
    int mapRev_ = -1;
    bool mapRevRead_ = false; // the file being read has given its map revision
    // One flag per image address: what the ranges ask for, and what the last load read.
    std::vector<bool> expectedMap_;
    std::vector<bool> readMap_;
    MapRevCheck mapRevCheck_;
    ModelCheck modelCheck_;
};
