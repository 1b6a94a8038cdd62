#include "libraryui/SongText.h"

#include <unicode/coll.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>
#include <mutex>

#include "engine/Log.h"

namespace libraryui {

namespace SongText {
namespace {
// The collator of the user's locale, made once; const use is safe from any thread.
const icu::Collator* TheCollator() {
    static std::unique_ptr<icu::Collator> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        // The C and POSIX locales map to a collation in code-point order (capitals first):
        // without a real locale the common root order serves.
        icu::Locale locale = icu::Locale::getDefault();
        if (std::string(locale.getName()) == "en_US_POSIX" || !*locale.getLanguage()) locale = icu::Locale::getRoot();
        std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(locale, status));
        if (U_FAILURE(status) || !c) {
            engine::Log::Error(std::string("Song order: no collation for the locale (") + u_errorName(status) +
                               "); songs are ordered by their bytes");
            return std::unique_ptr<icu::Collator>();
        }
        // Primary strength: letters only, so case and accents do not count.
        c->setStrength(icu::Collator::PRIMARY);
        c->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
        c->setAttribute(UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, status);
        return c;
    }();
    return collator.get();
}
}  // namespace

std::string SortKey(std::string_view utf8) {
    const icu::Collator* collator = TheCollator();
    icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    if (!collator) return Folded(utf8);
    std::string key(64, '\0');
    int32_t n = collator->getSortKey(text, reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
    if (n > static_cast<int32_t>(key.size())) {
        key.resize(static_cast<size_t>(n));
        n = collator->getSortKey(text, reinterpret_cast<uint8_t*>(key.data()), n);
    }
    // The key ends with a NUL that is not part of the order.
    key.resize(n > 0 ? static_cast<size_t>(n - 1) : 0);
    return key;
}

std::string Folded(std::string_view utf8) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    icu::UnicodeString split = U_SUCCESS(status) ? nfd->normalize(text, status) : text;
    if (U_FAILURE(status)) split = text;
    icu::UnicodeString bare;
    for (int32_t i = 0; i < split.length();) {
        UChar32 c = split.char32At(i);
        i += U16_LENGTH(c);
        // Accents are the marks that decomposition splits off.
        if (u_charType(c) != U_NON_SPACING_MARK) bare.append(c);
    }
    bare.foldCase();
    std::string out;
    bare.toUTF8String(out);
    return out;
}
}  // namespace SongText

}  // namespace libraryui
