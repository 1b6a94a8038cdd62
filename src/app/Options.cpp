/*
 * Turns the command line into an Options value or an error text, and keeps one Options object for
 * the whole program. ParseOptions works in two passes: MarkWords first separates the command words
 * from the options and their values, then the command decides which tables of handlers the second
 * pass applies to the remaining arguments. Handlers write straight into the result and refuse a
 * value by returning false. Parsing leaves the shared object alone; SetCurrentOptions replaces its
 * contents and CurrentOptions reads them.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "engine/Platform.h"
#include "settings/BeatSync.h"

namespace app {
namespace {
// Accepts the text only when all of it is one number: "12x" is refused because a character is left
// over. The refusal can come after out has been written, as with "1.5x" read into a floating-point
// type, so callers must not use out when this returns false.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        size_t used = 0;
        try {
            out = static_cast<T>(std::stod(text, &used));
        } catch (...) {
            return false;
        }
        // stod also reads "inf" and "nan", which isfinite turns away; a nan would otherwise pass
        // callers' tests such as seconds < 0.
        return used == text.size() && std::isfinite(out);
    } else {
        // from_chars takes no leading space or plus sign, and for an unsigned type no minus sign.
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size();
    }
}

// "T:FILE": T real seconds (not negative), or "fN:FILE": frame N (from 1); FILE not empty, and
// the file name may hold colons.
bool ParseScreenshot(const std::string& text, ScreenshotRequest& out) {
    // The first colon splits, so "2.5:a:b.png" gives 2.5 seconds and the path "a:b.png".
    auto colon = text.find(':');
    if (colon == std::string::npos || colon + 1 >= text.size()) return false;
    const std::string when = text.substr(0, colon);
    if (!when.empty() && when[0] == 'f') {
        // "f600:x.png" sets frame to 600 and leaves seconds as it was; a bare "f" fails because
        // ParseNumber refuses empty text.
        if (!ParseNumber(when.substr(1), out.frame) || out.frame < 1) return false;
    } else if (!ParseNumber(when, out.seconds) || out.seconds < 0.0) {
        return false;
    }
    out.path = text.substr(colon + 1);
    return true;
}

// "WxH" with both sides from 1 to 16384.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    // "540x960" splits into 540 and 960; a second x, as in "540x960x2", stays in the height text,
    // which ParseNumber then refuses.
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    if (!ParseNumber(text.substr(0, x), width) || !ParseNumber(text.substr(x + 1), height)) return false;
    return width >= 1 && height >= 1 && width <= 16384 && height <= 16384;
}
// Built on first use, so it is ready even for a call made while other static objects are still
// being set up.
Options& Current() {
    static Options options;
    return options;
}
}  // namespace

const Options& CurrentOptions() {
    return Current();
}

void SetCurrentOptions(const Options& options) {
    // Assigns into the same object, so references handed out earlier by CurrentOptions show the
    // new values. There is no lock: set it before other threads read it.
    Current() = options;
}

std::string Usage() {
    // Written by hand, apart from the tables in ParseOptions: an option added or changed there
    // needs its line here too.
    return "usage: kestrune [options]\n"
           "       kestrune analyze [--beats classic|tight] [--offset MS] FILE\n"
           "                              (options before or after FILE; -- ends them)\n"
           "                              print the beats found in an audio file as JSON lines\n"
           "                              (beat sync Tight, the default, or Classic; beat offset -150..150 ms)\n"
           "       kestrune library scan [--data-dir D] [--music-dir M] [--permission granted|denied]\n"
           "                              refresh the song library as at start-up and print its records\n"
           "  --headless          run without window or sound card (fixed 1/60 s frames)\n"
           "  --frames N          stop after N frames\n"
           "  --seconds S         stop after S seconds (S x 60 frames when headless)\n"
           "  --trace FILE        write the run's trace as JSON lines to FILE\n"
           "  --data-dir D        keep preferences and the library in D\n"
           "  --music-dir M       the music folder the library reads when allowed (default: XDG music, ~/Music)\n"
           "  --permission P      answer the question to read the music folder: granted or denied\n"
           "  --seed N            seed of the game's random generator\n"
           "  --scene NAME        start in the scene NAME (MusicLibrary, the default; Tunnel, TunnelTest, Demo,\n"
           "                      RenderCheck, SettingsPreview, FlashNotePreview)\n"
           "  --script FILE       play the touches of a touch script (see docs/engine-input.md)\n"
           "  --autoplay          let the bot play the run\n"
           "  --autoplay-until S  let the bot play, and stop steering after S seconds of real time\n"
           "  --autoplay-lose-after S  let the bot play, and stop steering S seconds into each run\n"
           "  --restart-on-loss   restart the run once a lost run's fall has ended\n"
           "  --screenshot T:FILE write a PNG of the window after T seconds of real time, or at frame N\n"
           "                      when T is fN (f600: the 600th frame) (repeatable)\n"
           "  --frame-clock       in a window, run on the headless clock: fixed 1/60 s frames drawn as fast\n"
           "                      as they can be, sound mixed offline (reproducible windowed runs)\n"
           "  --window WxH        window size (default: portrait, 85% of the display height); with\n"
           "                      --headless, the size of the screen laid out (default 540x960)\n"
           "  --gl core|es        the window's OpenGL: 3.3 core (the default) or ES 3.0\n"
           "  --spectrum          show the music's live spectrum as a row of bars in the run\n"
           "  --version           print the name and version (with the git describe of a checkout build)\n"
           "  --help              show this text\n";
}

namespace {
// The words of a command line that are neither options nor an option's value: the command
// ("analyze", "library scan") and its FILE. Options may stand before, between or after them;
// "--" ends the options, so a FILE may start with a dash. `takesValue` says which options
// swallow the next word.
std::vector<bool> MarkWords(const std::vector<std::string>& args,
                            const std::function<bool(const std::string&)>& takesValue) {
    std::vector<bool> word(args.size(), false);
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The test for empty text must come before a[0]. Empty text and a lone "-" count as words.
        if (optionsEnded || a.empty() || a[0] != '-' || a == "-") {
            word[i] = true;
        } else if (a == "--") {
            // This "--" stays unmarked, and ParseOptions steps over it by its text; a later "--"
            // is a word like any other.
            optionsEnded = true;
        } else if (takesValue(a)) {
            // Steps over the value, so in "--scene analyze" the second word does not become the
            // command. After a last argument this just ends the loop, and ParseOptions reports the
            // missing value.
            ++i;
        }
    }
    return word;
}
}  // namespace

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    // The handlers below write through this reference as they run, so a result that carries an
    // error may also hold options already filled in.
    Options& o = r.options;
    using Handler = std::function<bool(const std::string&)>;
    // Options that take a value, by command: the library command takes the first three only.
    std::map<std::string, Handler> library{
        {"--data-dir",
         [&](const std::string& v) {
             o.dataDir = v;
             return !v.empty();
         }},
        {"--music-dir",
         [&](const std::string& v) {
             o.musicDir = v;
             return !v.empty();
         }},
        {"--permission",
         [&](const std::string& v) {
             if (v != "granted" && v != "denied") return false;
             o.permission = v == "granted";
             return true;
         }},
    };
    // A copy, because library must stay whole: the scan command later swaps it in as its complete
    // table.
    std::map<std::string, Handler> withValue = library;
    withValue.insert({
        {"--frames", [&](const std::string& v) { return ParseNumber(v, o.frames) && o.frames > 0; }},
        // At least one frame, and no more than a frame count holds.
        {"--seconds",
         [&](const std::string& v) {
             return ParseNumber(v, o.seconds) && engine::Runner::FramesOfSeconds(o.seconds) > 0;
         }},
        {"--trace",
         [&](const std::string& v) {
             o.tracePath = v;
             return !v.empty();
         }},
        {"--scene",
         [&](const std::string& v) {
             o.scene = v;
             return !v.empty();
         }},
        {"--script",
         [&](const std::string& v) {
             o.scriptPath = v;
             return !v.empty();
         }},
        {"--autoplay-until",
         [&](const std::string& v) {
             // Giving a stop time turns the bot on even without --autoplay.
             o.autoplay = true;
             return ParseNumber(v, o.autoplayUntil) && o.autoplayUntil >= 0.0;
         }},
        {"--autoplay-lose-after",
         [&](const std::string& v) {
             o.autoplay = true;
             return ParseNumber(v, o.autoplayLoseAfter) && o.autoplayLoseAfter >= 0.0;
         }},
        {"--screenshot",
         [&](const std::string& v) {
             ScreenshotRequest s;
             // Parsed into a local first, so a malformed request never joins the list; repeats are
             // kept in command-line order.
             if (!ParseScreenshot(v, s)) return false;
             o.screenshots.push_back(std::move(s));
             return true;
         }},
        {"--window", [&](const std::string& v) { return ParseWindowSize(v, o.windowWidth, o.windowHeight); }},
        {"--gl",
         [&](const std::string& v) {
             o.gl = v;
             return v == "core" || v == "es";
         }},
        {"--seed",
         [&](const std::string& v) {
             std::uint32_t s = 0;
             // Read as an unsigned 32-bit number: -1 and 4294967296 are refused, and o.seed stays
             // as it was.
             if (!ParseNumber(v, s)) return false;
             o.seed = s;
             return true;
         }},
    });
    std::map<std::string, Handler> analyze{
        {"--beats",
         [&](const std::string& v) {
             auto mode = settings::ParseBeatSync(v);
             if (mode) o.analyze.mode = *mode;
             return mode.has_value();
         }},
        {"--offset",
         [&](const std::string& v) {
             int ms = 0;
             if (!ParseNumber(v, ms) || ms < -150 || ms > 150) return false;
             o.analyze.offsetMs = ms;
             return true;
         }},
    };
    // What a refused value of an analyze option says (others say "bad value").
    const std::map<std::string, std::string> analyzeValueErrors{
        {"--beats", "--beats takes classic or tight"},
        {"--offset", "--offset takes milliseconds from -150 to 150"},
    };
    // Options without a value (the run's only).
    std::map<std::string, bool*> flags{{"--headless", &o.headless},
                                       {"--autoplay", &o.autoplay},
                                       {"--spectrum", &o.spectrum},
                                       {"--restart-on-loss", &o.restartOnLoss},
                                       {"--frame-clock", &o.frameClock},
                                       {"--help", &o.help},
                                       {"-h", &o.help},
                                       {"--version", &o.version}};

    // The command is not known yet, so the value options of both tables count here: in "--beats
    // tight analyze a.ogg" the word tight must not be taken for the command. This has to run
    // before either table is moved from or replaced below.
    const std::vector<bool> word =
        MarkWords(args, [&](const std::string& a) { return withValue.count(a) > 0 || analyze.count(a) > 0; });
    std::vector<std::string> words;
    for (std::size_t i = 0; i < args.size(); ++i)
        if (word[i]) words.push_back(args[i]);

    // The command, from the words; then the options it takes.
    const bool isAnalyze = !words.empty() && words[0] == "analyze";
    if (isAnalyze) {
        // The comma stores the error and then returns r.
        if (words.size() != 2 || words[1].empty()) return r.error = "analyze needs exactly one FILE", r;
        o.analyzePath = words[1];
        // Replaces the run's table instead of adding to it, so "analyze --frames 5 a.ogg" ends
        // with an unknown analyze option.
        withValue = std::move(analyze);
        flags.clear();
    } else if (!words.empty() && words[0] == "library") {
        if (words.size() < 2 || words[1] != "scan") return r.error = "library needs the command scan", r;
        if (words.size() > 2) return r.error = "library scan takes no FILE ('" + words[2] + "')", r;
        o.libraryScan = true;
        // The scan is headless by itself; since the flags are cleared below, an explicit
        // --headless beside it is refused as unknown.
        o.headless = true;
        withValue = std::move(library);
        flags.clear();
    } else if (!words.empty()) {
        return r.error = "unknown command '" + words[0] + "'", r;
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (word[i] || a == "--") continue;
        if (auto flag = flags.find(a); flag != flags.end()) {
            *flag->second = true;
        } else if (auto it = withValue.find(a); it != withValue.end()) {
            if (i + 1 >= args.size()) return r.error = "option " + a + " needs a value", r;
            // Takes the next argument whatever it looks like, even with a leading dash, in step
            // with MarkWords.
            const std::string& v = args[++i];
            if (!it->second(v)) {
                // For analyze, "--offset 200" gives the message with the range; in a run,
                // "--frames 0" finds no hint and gives "bad value '0' for --frames".
                auto hint = isAnalyze ? analyzeValueErrors.find(a) : analyzeValueErrors.end();
                r.error = hint != analyzeValueErrors.end() ? hint->second : "bad value '" + v + "' for " + a;
                return r;
            }
        } else {
            // Options of another command land here too: "--beats tight" without analyze has its
            // value skipped by MarkWords, then is refused as an unknown option.
            return r.error = (isAnalyze ? "unknown analyze option " : "unknown option ") + ("'" + a + "'"), r;
        }
    }
    return r;
}

}  // namespace app
