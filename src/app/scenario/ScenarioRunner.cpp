/*
 * Runs a scenario script against a ScenarioHost, one command per line. Run reads the lines and
 * RunLine splits each into words and acts on the first: commands feed input, advance frames,
 * change state, or print one line of JSON. A ScriptError or SelectorError ends the run with exit
 * code 2, while a failed expectation is only counted and gives exit code 1 at the end. The
 * `sounds` command stores its list in heard_, which later Sounds selectors read, so a script must
 * list sounds before asking about them.
 */
#include "app/scenario/ScenarioRunner.h"

#include <cmath>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/scenario/JsonOut.h"
#include "app/scenario/Perceived.h"
#include "engine/animation/Animator.h"
#include "app/scenario/Selector.h"
#include "engine/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/UiSystem.h"

namespace anvil {

namespace {

struct ScriptError {
    std::string message;
};

// The C locale's white space.
constexpr bool IsSpace(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

// Whitespace-separated, with "double quoted" words kept whole (quotes kept);
// '#' starting a word outside quotes starts a comment ('#' inside a word is a
// selector's index, Type#2). The strings already in `words` are reused.
void SplitWords(const std::string& line, std::vector<std::string>& words) {
    // Number of words found on this line; entries past it are left over from an earlier line until
    // the final resize.
    size_t count = 0;
    auto keep = [&](size_t from, size_t to) {
        // Assigning into an existing string lets it reuse the memory it already holds.
        if (count < words.size()) words[count].assign(line, from, to - from);
        else words.emplace_back(line, from, to - from);
        ++count;
    };
    constexpr size_t kNone = std::string::npos;
    size_t start = kNone;  // of the word being read
    bool quoted = false;
    size_t i = 0;
    for (; i < line.size(); ++i) {
        const char ch = line[i];
        if (ch == '"') {
            // The quote falls through to the word start below, so it stays part of the word.
            // Quotes may also open inside a word: a"b c"d is one word.
            quoted = !quoted;
        } else if (!quoted && IsSpace(ch)) {
            if (start != kNone) keep(start, i);
            start = kNone;
            continue;
        } else if (!quoted && ch == '#' && start == kNone) {
            // Here start is kNone, so nothing is kept after the loop: `get Foo#2 # note` yields
            // `get` and `Foo#2`.
            break;
        }
        if (start == kNone) start = i;
    }
    if (quoted) throw ScriptError{"unclosed quote"};
    // A word that runs to the end of the line has no white space after it to close it.
    if (start != kNone) keep(start, i);
    // Drops the leftovers of a longer earlier line; the commands check their arguments by the
    // exact size of this vector.
    words.resize(count);
}

// The whole word must be consumed, so "12x" is refused, as are an empty word, "inf" and "nan".
// `what` opens the error message.
double ParseNumber(const std::string& word, const char* what) {
    char* end = nullptr;
    double d = std::strtod(word.c_str(), &end);
    if (word.empty() || *end != '\0' || !std::isfinite(d)) throw ScriptError{std::string(what) + " must be a number, not '" + word + "'"};
    return d;
}

// Equality is decided by the caller, so a tolerance applies to all six comparisons alike: with eq
// true, 1.0000001 is not > 1 but is >= 1. An unknown comparison gives no result, which lets
// Compare go on to its own error.
template <class T>
std::optional<bool> Ordered(const T& x, const std::string& cmp, const T& y, bool eq) {
    if (cmp == "==") return eq;
    if (cmp == "!=") return !eq;
    if (cmp == "<") return x < y && !eq;
    if (cmp == "<=") return x <= y || eq;
    if (cmp == ">") return x > y && !eq;
    if (cmp == ">=") return x >= y || eq;
    return std::nullopt;
}

// Whole-number fields compare exactly; a floating-point field equals a
// number within a relative 1e-6, so that a single-precision field equals the
// decimal written in the script.
std::optional<bool> CompareNumbers(const Value& field, const std::string& cmp, const Value& wanted) {
    auto whole = std::get_if<int64_t>(&field);
    auto wantedWhole = std::get_if<int64_t>(&wanted);
    // Two whole numbers skip the conversion to double, which would make 9007199254740993 equal to
    // 9007199254740992.
    if (whole && wantedWhole) return Ordered(*whole, cmp, *wantedWhole, *whole == *wantedWhole);
    double x, y;
    // No result here means that a side has no numeric reading, and Compare falls back to booleans
    // or text.
    if (!detail::ValueToDouble(field, x) || !detail::ValueToDouble(wanted, y)) return std::nullopt;
    // A whole field gets no tolerance even against a fraction, so 3 does not equal 3.0000001.
    if (whole) return Ordered(x, cmp, y, x == y);
    // The tolerance grows with the larger magnitude but never drops below 1e-6: around 2000 it is
    // 0.002. The float 0.1 differs from the double by about 1.5e-9 and so counts as equal.
    bool eq = x == y || std::fabs(x - y) <= 1e-6 * std::max(1.0, std::max(std::fabs(x), std::fabs(y)));
    return Ordered(x, cmp, y, eq);
}

// Tries numbers first, then booleans, then text. The order matters because text sorts character by
// character, where "10" comes before "9".
bool Compare(const Value& a, const std::string& cmp, const Value& b) {
    if (auto numbers = CompareNumbers(a, cmp, b)) return *numbers;
    auto text = [](const Value& v) -> std::string {
        if (auto s = std::get_if<std::string>(&v)) return *s;
        return Dump(ToJson(v));
    };
    bool ab;
    // Only == and != are answered for booleans; any other comparison goes on to the text form.
    if (auto p = std::get_if<bool>(&a); p && detail::ValueToBool(b, ab)) {
        if (cmp == "==") return *p == ab;
        if (cmp == "!=") return *p != ab;
    }
    // Strings compare by their own characters, without JSON quotes; other values compare by their
    // JSON, so an empty value reads as null.
    std::string s = text(a), t = text(b);
    if (cmp == "==") return s == t;
    if (cmp == "!=") return s != t;
    if (cmp == "<") return s < t;
    if (cmp == "<=") return s <= t;
    if (cmp == ">") return s > t;
    if (cmp == ">=") return s >= t;
    throw ScriptError{"unknown comparison '" + cmp + "': use == != < <= > >="};
}

}  // namespace

ScenarioRunner::ScenarioRunner(ScenarioHost& host, std::ostream& out, std::ostream& err)
    : host_(host), out_(out), err_(err) {}

void ScenarioRunner::Frames(long n) {
    for (long i = 0; i < n; ++i) host_.Frame(kFrameSeconds);
}

ScenarioResult ScenarioRunner::Run(std::istream& script, const std::string& name) {
    // Only the result starts afresh. heard_ is not cleared, so a second Run on the same runner
    // still sees the sounds listed by the first.
    result_ = {};
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        try {
            RunLine(line);
        } catch (const ScriptError& e) {
            err_ << name << ":" << number << ": " << e.message << "\n";
            // The rest of the script is skipped, but the expectation counts gathered so far stay
            // in the result.
            result_.exitCode = 2;
            return result_;
        } catch (const SelectorError& e) {
            err_ << name << ":" << number << ": " << e.message << "\n";
            result_.exitCode = 2;
            return result_;
        }
        // Flushed after each line so that a reader of the output sees one command's result before
        // the next command runs.
        out_.flush();
    }
    result_.exitCode = result_.expectsFailed > 0 ? 1 : 0;
    return result_;
}

void ScenarioRunner::RunLine(const std::string& raw) {
    // The words live in a member so their strings are reused from line to line. cmd and w refer
    // into it, so nothing called below may change words_ while a command runs.
    std::vector<std::string>& w = words_;
    SplitWords(raw, w);
    if (w.empty()) return;
    const std::string& cmd = w[0];
    // n counts the command word too: `wait 2` has two words.
    auto need = [&](size_t n, const char* usage) {
        if (w.size() != n) throw ScriptError{std::string("usage: ") + usage};
    };
    auto rest = [&](size_t from) {
        std::string s;
        // Joins words with single spaces. Spacing inside a quoted word survives, but several
        // spaces between words become one.
        for (size_t i = from; i < w.size(); ++i) s += (i > from ? " " : "") + w[i];
        return s;
    };

    if (cmd == "wait") {
        need(2, "wait SECONDS");
        double s = ParseNumber(w[1], "wait's seconds");
        if (s < 0) throw ScriptError{"wait's seconds must not be negative"};
        // Checked while still a double, so a huge number is refused before it is rounded to an
        // integer.
        if (s * 60.0 > kMaxFrames)
            throw ScriptError{"wait's seconds must be at most " + std::to_string(kMaxFrames / 60) + " in one line"};
        // Time is counted at 60 frames a second and rounded to the nearest frame: 0.5 gives 30
        // frames, 0.01 gives 1, and 0.008 gives none.
        Frames(std::lround(s * 60.0));
    } else if (cmd == "frames") {
        need(2, "frames N");
        double n = ParseNumber(w[1], "frames' count");
        if (n < 0 || std::trunc(n) != n) throw ScriptError{"frames' count must be a whole number"};
        if (n > kMaxFrames) throw ScriptError{"frames' count must be at most " + std::to_string(kMaxFrames) + " in one line"};
        Frames(static_cast<long>(n));
    } else if (cmd == "tap") {
        Tap(w);
    } else if (cmd == "key") {
        need(2, "key K");
        // Press and release go into separate frames, so the key is held through one frame before
        // it is let go.
        host_.GetInput().pendingKeys.emplace_back(w[1], true);
        Frames(1);
        host_.GetInput().pendingKeys.emplace_back(w[1], false);
        Frames(1);
    } else if (cmd == "call") {
        if (w.size() != 3 && w.size() != 4) throw ScriptError{"usage: call SELECTOR OPERATION [INT]"};
        // Selects from the scene directly, not through Find, so a Sounds selector is not answered
        // from heard_ here. The same goes for `set` and `tap`.
        Selection s = selectors_.Select(host_.GetScene(), w[1]);
        auto c = std::get_if<Component*>(&s.value);
        if (!c || !*c) throw ScriptError{w[1] + " is not a component"};
        const OperationBinding* op = (*c)->Bindings().FindOperation(w[2]);
        if (!op) throw ScriptError{std::string((*c)->TypeName()) + " has no operation '" + w[2] + "'"};
        int arg = 0;
        if (w.size() == 4) {
            double d = ParseNumber(w[3], "the argument");
            // The range is tested before the cast, since converting a double that does not fit an
            // int is undefined.
            if (std::trunc(d) != d || d < INT32_MIN || d > INT32_MAX)
                throw ScriptError{"the argument must be a whole 32-bit number"};
            arg = static_cast<int>(d);
        }
        // The argument is 0 when the line gives none. No frame is run here, so a script that needs
        // the game to react must advance frames itself.
        op->call(**c, arg);
    } else if (cmd == "get") {
        need(2, "get SELECTOR");
        Selection s = Find(w[1]);
        out_ << Dump(nlohmann::json{{"get", w[1]}, {"value", ToJson(s.value)}}) << "\n";
    } else if (cmd == "set") {
        if (w.size() < 3) throw ScriptError{"usage: set SELECTOR VALUE"};
        Selection s = selectors_.Select(host_.GetScene(), w[1]);
        // A selection can carry a value without a writable field, and such a selector can be read
        // but not set.
        if (!s.field) throw ScriptError{w[1] + " is not a field that can be written"};
        if (!s.field->set(ParseValue(rest(2)))) throw ScriptError{"'" + rest(2) + "' does not fit " + w[1]};
    } else if (cmd == "expect") {
        if (w.size() < 4) throw ScriptError{"usage: expect SELECTOR CMP VALUE"};
        Selection s = Find(w[1]);
        // Everything from the fourth word on is the value, so unquoted text may contain spaces.
        bool ok = Compare(s.value, w[2], ParseValue(rest(3)));
        // A failure does not stop the script; the lines after it still run and Run turns the count
        // into the exit code.
        ok ? ++result_.expectsPassed : ++result_.expectsFailed;
        out_ << Dump(nlohmann::json{{"expect", w[1] + " " + w[2] + " " + rest(3)}, {"ok", ok}, {"value", ToJson(s.value)}})
             << "\n";
    } else if (cmd == "store") {
        if (w.size() < 2) throw ScriptError{"usage: store get KEY | store set KEY int|float|string VALUE | store delete-all"};
        PreferenceStore& store = host_.Store();
        if (w[1] == "get") {
            need(3, "store get KEY");
            nlohmann::json value = nullptr;
            std::string kind = "absent";
            // A missing key prints kind "absent" with null, which tells it apart from a stored 0
            // or empty string.
            if (auto k = store.KindOf(w[2])) {
                switch (*k) {
                    case PreferenceStore::Kind::Int: value = store.GetInt(w[2]); kind = "int"; break;
                    case PreferenceStore::Kind::Float: value = store.GetFloat(w[2]); kind = "float"; break;
                    case PreferenceStore::Kind::String: value = store.GetString(w[2]); kind = "string"; break;
                }
            }
            out_ << Dump(nlohmann::json{{"store", w[2]}, {"kind", kind}, {"value", value}}) << "\n";
        } else if (w[1] == "set") {
            if (w.size() < 5) throw ScriptError{"usage: store set KEY int|float|string VALUE"};
            const std::string& kind = w[3];
            std::string text = rest(4);
            if (kind == "int") {
                double d = ParseNumber(text, "an int value");
                if (std::trunc(d) != d || d < INT32_MIN || d > INT32_MAX) throw ScriptError{"an int value must be a whole 32-bit number"};
                store.SetInt(w[2], static_cast<int32_t>(d));
            } else if (kind == "float") {
                store.SetFloat(w[2], static_cast<float>(ParseNumber(text, "a float value")));
            } else if (kind == "string") {
                Value v = ParseValue(text);
                auto s = std::get_if<std::string>(&v);
                // When the text parses as something other than a string, it is stored exactly as
                // joined from the line.
                store.SetString(w[2], s ? *s : text);
            } else {
                throw ScriptError{"store set takes int, float or string, not '" + kind + "'"};
            }
        } else if (w[1] == "delete-all") {
            need(2, "store delete-all");
            store.DeleteAll();
        } else {
            throw ScriptError{"unknown store command '" + w[1] + "': use get, set or delete-all"};
        }
    } else if (cmd == "sounds") {
        need(1, "sounds");
        // Replaces the previous list and takes the sounds from the host, so each listing covers
        // only what was played since the one before.
        heard_ = host_.TakeSounds();
        out_ << nlohmann::json{{"sounds", SoundsJson(heard_)}}.dump() << "\n";
    } else if (cmd == "animator") {
        need(2, "animator SELECTOR");
        out_ << nlohmann::json{{"animator", w[1]}, {"value", AnimatorJson(SelectAnimator(w[1]))}}.dump() << "\n";
    } else if (cmd == "tweens") {
        need(2, "tweens SELECTOR");
        GameObject* target = detail::ValueToObject(Find(w[1]).value);
        if (!target) throw ScriptError{w[1] + " is not a scene object or component"};
        out_ << nlohmann::json{{"tweens", w[1]}, {"path", target->Path()}, {"running", TweensJson(*target)}}.dump() << "\n";
    } else if (cmd == "log") {
        need(1, "log");
        // Prints only the entries added since they were last taken, whereas expect-log searches
        // the whole log and takes nothing from it.
        out_ << Dump(nlohmann::json{{"log", host_.GetLog().TakeNew()}}) << "\n";
    } else if (cmd == "screenshot") {
        need(2, "screenshot FILE");
        std::string error;
        // A host that cannot take screenshots ends the script here with exit code 2.
        if (!host_.Screenshot(w[1], error)) throw ScriptError{"screenshot failed: " + error};
        out_ << Dump(nlohmann::json{{"screenshot", w[1]}}) << "\n";
    } else if (cmd == "restart") {
        need(1, "restart");
        // heard_ is left as it is, so Sounds selectors still answer from the listing made before
        // the restart.
        host_.Restart();
    } else if (cmd == "window") {
        if (w.size() != 2 || (w[1] != "hidden" && w[1] != "shown")) throw ScriptError{"usage: window hidden | window shown"};
        host_.WindowShown(w[1] == "shown");
    } else if (cmd == "expect-log") {
        if (w.size() != 4) throw ScriptError{"usage: expect-log \"TEXT\" CMP N"};
        Value text = ParseValue(w[1]);
        auto wanted = std::get_if<std::string>(&text);
        // Empty text would be found in every line and make the count meaningless.
        if (!wanted || wanted->empty()) throw ScriptError{"expect-log needs the text to look for, in double quotes"};
        int64_t lines = 0;
        // Counts lines, not occurrences: a line holding the text twice adds 1.
        for (const std::string& line : host_.GetLog().All()) lines += line.find(*wanted) != std::string::npos ? 1 : 0;
        // The line count is a whole number, so CompareNumbers compares it exactly, without the
        // tolerance.
        bool ok = Compare(Value{lines}, w[2], Value{ParseNumber(w[3], "expect-log's count")});
        ok ? ++result_.expectsPassed : ++result_.expectsFailed;
        out_ << nlohmann::json{{"expect-log", *wanted + " " + w[2] + " " + w[3]}, {"ok", ok}, {"lines", lines}}.dump() << "\n";
    } else {
        throw ScriptError{"unknown command '" + cmd + "'"};
    }
}

Selection ScenarioRunner::Find(const std::string& selector) {
    // Heard sounds are tried first, so a selector beginning with Sounds or Sounds# never reaches
    // the scene; a bad one throws instead of falling through.
    if (auto heard = SelectHeard(heard_, selector)) return std::move(*heard);
    // A field set since the last frame may move what the layouts place.
    if (auto* ui = host_.GetScene().FindSystem<UiSystem>()) ui->EnsureLayout();
    return selectors_.Select(host_.GetScene(), selector);
}

// tap SEL: the centre of SEL's rect; tap SEL X Y: the point X, Y of it, each
// 0..1 from its top-left corner.
void ScenarioRunner::Tap(const std::vector<std::string>& w) {
    if (w.size() != 2 && w.size() != 4) throw ScriptError{"usage: tap SELECTOR [X Y]"};
    // The default is the centre; `tap SEL 0.25 1` would aim a quarter of the way along the bottom
    // edge.
    Vec2 fraction{0.5f, 0.5f};
    if (w.size() == 4) {
        const double x = ParseNumber(w[2], "tap's X"), y = ParseNumber(w[3], "tap's Y");
        if (x < 0 || x > 1 || y < 0 || y > 1)
            throw ScriptError{"tap's X and Y are fractions of the rectangle, each from 0 to 1"};
        fraction = {static_cast<float>(x), static_cast<float>(y)};
    }
    Selection s = selectors_.Select(host_.GetScene(), w[1]);
    GameObject* target = detail::ValueToObject(s.value);
    if (!target) throw ScriptError{w[1] + " is not a scene object or component"};
    auto point = host_.TapPoint(*target, fraction);
    // The host gives no point for an object that is not part of the interface, and that ends the
    // script rather than tapping nowhere.
    if (!point) throw ScriptError{w[1] + " (" + target->Path() + ") has no rectangle to tap"};
    Input& in = host_.GetInput();
    // Press and release are queued together at the same point and handed to one frame, unlike
    // `key`, which spreads them over two.
    in.pendingPointer.push_back({PointerEvent::Kind::Press, *point, 0});
    in.pendingPointer.push_back({PointerEvent::Kind::Release, *point, 0});
    Frames(1);
}

// The animator SEL names, or the one on the object SEL names.
const Animator& ScenarioRunner::SelectAnimator(const std::string& selector) {
    Selection s = Find(selector);
    // A named Animator wins over the object lookup below, which matters when its object has more
    // than one. Any other component leads to the Animator on its object.
    if (auto c = std::get_if<Component*>(&s.value); c && *c)
        if (auto* animator = dynamic_cast<Animator*>(*c)) return *animator;
    GameObject* object = detail::ValueToObject(s.value);
    if (auto* animator = object ? object->GetComponent<Animator>() : nullptr) return *animator;
    throw ScriptError{selector + " is neither an Animator nor an object that has one"};
}

}  // namespace anvil
