// The library file: any bytes either read as song records or are refused with an error; what
// reads is written as text that reads back to the same records, and writes the same text again.
#include <stdexcept>

#include "FuzzSupport.h"
#include "library/MetadataDAL.h"

using namespace library;

namespace {
std::string Text(const std::optional<std::string>& t) {
    return t.value_or("");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    std::vector<Metadata> records;
    try {
        records = MetadataDAL::FromJson(fuzz::Text(data, size));
    } catch (const std::runtime_error& e) {
        fuzz::Check(*e.what() != '\0', "a refused library file has a reason");
        return 0;
    }
    const std::string saved = MetadataDAL::ToJson(records);
    std::vector<Metadata> again;
    try {
        again = MetadataDAL::FromJson(saved);
    } catch (const std::runtime_error&) {
        fuzz::Check(false, "a saved library file reads again");
    }
    // The file writes an absent text as "": compare texts, not presence.
    fuzz::Check(again.size() == records.size(), "every record survives a save");
    for (std::size_t i = 0; i < again.size(); ++i)
        fuzz::Check(Text(again[i].SongName) == Text(records[i].SongName) &&
                        Text(again[i].SongPath) == Text(records[i].SongPath) &&
                        Text(again[i].Album) == Text(records[i].Album) &&
                        Text(again[i].CoverPath) == Text(records[i].CoverPath),
                    "a saved record keeps its texts");
    fuzz::Check(MetadataDAL::ToJson(again) == saved, "saving is stable");
    return 0;
}
