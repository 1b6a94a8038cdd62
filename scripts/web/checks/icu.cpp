// ICU with the trimmed data: the collations, NFD and character types that song titles use.
#include <unicode/coll.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>
#include <string>

#include "check.h"

// Checks that ICU's data can order, decompose, fold and classify the characters tried in main,
// which counts each result through check::expect and ends with the tally as exit status. Compare
// builds a new collator per call and returns -1, 0 or 1 for the order of two UTF-8 texts, or 99 on
// an ICU error.
static int Compare(const char* locale, const char* a, const char* b) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale(locale), status));
    // Falling back to a parent locale or root sets only a warning, which U_FAILURE does not count,
    // so "en_US" still gets its collator.
    if (U_FAILURE(status) || !collator) {
        std::printf("no collator for %s: %s\n", locale, u_errorName(status));
        return 99;
    }
    // Primary strength looks at base letters alone, so case and accents make no difference.
    collator->setStrength(icu::Collator::PRIMARY);
    // Digit runs compare by value, 9 before 10. An error set here makes compareUTF8 do nothing and
    // is caught by the check after it.
    collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
    UCollationResult result = collator->compareUTF8(a, b, status);
    return U_FAILURE(status) ? 99 : static_cast<int>(result);
}

int main() {
    check::expect(Compare("", "apple", "Banana") < 0, "root order ignores case");
    check::expect(Compare("", "\xC3\xA9t\xC3\xA9", "ete") == 0, "root order ignores accents at primary strength");
    check::expect(Compare("", "Track 9", "Track 10") < 0, "numeric collation");
    check::expect(Compare("", "\xD0\x96", "\xD0\x90") > 0, "root orders Cyrillic");
    // Swedish sorts a-umlaut after z, the root order next to a: the tailoring is in the data.
    check::expect(Compare("sv", "\xC3\xA4", "z") > 0, "Swedish tailoring");
    check::expect(Compare("de", "\xC3\xA4", "z") < 0, "German keeps a-umlaut by a");
    check::expect(Compare("en_US", "b", "a") > 0, "a locale without its own tailoring falls back to root");

    UErrorCode status = U_ZERO_ERROR;
    // ICU owns this shared instance, so it must not be deleted.
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    check::expect(U_SUCCESS(status) && nfd, "NFD instance");
    if (nfd) {
        icu::UnicodeString split = nfd->normalize(icu::UnicodeString::fromUTF8("\xC3\xA9"), status);
        check::expect(U_SUCCESS(status) && split.length() == 2 && split.charAt(0) == u'e' &&
                          u_charType(split.charAt(1)) == U_NON_SPACING_MARK,
                      "NFD splits e-acute into e and a combining mark");
    }
    // Full folding can lengthen a text: sharp s becomes "ss", so 9 characters turn into 10.
    icu::UnicodeString folded = icu::UnicodeString::fromUTF8("STRASSE \xC3\x9F");
    folded.foldCase();
    std::string out;
    folded.toUTF8String(out);
    check::expect(out == "strasse ss", "case folding");
    check::expect(u_charType(0x0627) == U_OTHER_LETTER && u_charType(0x0031) == U_DECIMAL_DIGIT_NUMBER,
                  "character types");
    return check::finish("icu");
}
