/*
 * Turns a whole store into one line of text and back. Encoding lists every key with its kind and
 * value as JSON, compresses it with zlib, writes it in base64 and frames it with a marker, a
 * version and a CRC-32. Decoding checks the frame, then undoes the steps in reverse, so that text
 * cut, altered or of another version ends in a SaveTextError rather than a partial store. Both
 * directions work on a Values map and touch no live store.
 */
#include "engine/store/SaveText.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

namespace anvil {

namespace {

using Json = nlohmann::json;

constexpr std::string_view kMagic = "ANVIL";
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Far more than any save holds; guards against a text that inflates without end.
constexpr uLongf kMaxInflated = 64u << 20;

// Each 3 bytes make 24 bits, read out as four 6-bit indexes; missing bytes count as zero and their
// characters become padding. The single byte 1 gives the chunk 0x010000, indexes 0 and 16, and so
// "AQ==".
std::string Base64(const std::string& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t chunk = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) chunk |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) chunk |= static_cast<uint8_t>(bytes[i + 2]);
        out += kBase64[(chunk >> 18) & 63];
        out += kBase64[(chunk >> 12) & 63];
        out += i + 1 < bytes.size() ? kBase64[(chunk >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kBase64[chunk & 63] : '=';
    }
    return out;
}

std::string FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) throw SaveTextError("the save text is cut short or has characters added");
    std::string out;
    uint32_t chunk = 0;
    int bits = 0;
    size_t padding = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Padding is accepted only in the last two places. Once one has been seen, padding is no
        // longer 0 and any other character is refused, so "AB=C" fails.
        if (c == '=' && i + 2 >= text.size()) {
            ++padding;
            continue;
        }
        // The length of 64 leaves out the table's closing zero, which a zero character in the text
        // would otherwise match.
        const char* at = padding == 0 ? std::char_traits<char>::find(kBase64, 64, c) : nullptr;
        if (at == nullptr) throw SaveTextError("the save text holds a character that does not belong in it");
        chunk = (chunk << 6) | static_cast<uint32_t>(at - kBase64);
        bits += 6;
        // A byte is ready after 8 bits and the rest wait in the low end of chunk. For "AQ==" the
        // 12 bits give the byte 1 and leave 4 unused.
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((chunk >> bits) & 0xff);
        }
    }
    return out;
}

uint32_t Checksum(std::string_view text) {
    return static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
}

// Always eight lowercase digits, with leading zeros (255 is "000000ff"), because DecodeSaveText
// compares the checksum as text.
std::string Hex8(uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

std::string Compress(const std::string& bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                  static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("The save could not be compressed");
    out.resize(size);
    return out;
}

std::string Inflate(const std::string& bytes) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) throw std::runtime_error("The save text could not be unpacked (zlib)");
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    char buffer[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        rc = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - stream.avail_out);
        // Checked after each block of at most 16384 bytes, so out passes the limit by one block at
        // most before the loop ends.
        if (out.size() > kMaxInflated) rc = Z_MEM_ERROR;
    }
    // Input that stops early leaves the loop with Z_BUF_ERROR, and bytes after the end of the
    // stream leave avail_in above 0; both count as damage.
    const bool complete = rc == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    if (!complete) throw SaveTextError("the save text is damaged: its contents do not unpack");
    return out;
}

Json ValueJson(const std::string& key, const std::variant<int32_t, float, std::string>& value) {
    if (const int32_t* i = std::get_if<int32_t>(&value)) return Json::array({key, "int", *i});
    // JSON has no NaN or infinities, so these travel as the names ReadValue knows.
    if (const float* f = std::get_if<float>(&value))
        return Json::array({key, "float", std::isfinite(*f) ? Json(*f) : Json(std::isnan(*f) ? "nan" : (*f > 0 ? "inf" : "-inf"))});
    return Json::array({key, "string", std::get<std::string>(value)});
}

std::variant<int32_t, float, std::string> ReadValue(const Json& entry) {
    if (!entry.is_array() || entry.size() != 3 || !entry[0].is_string() || !entry[1].is_string())
        throw SaveTextError("the save text holds an entry that is not a key, a kind and a value");
    const std::string key = entry[0].get<std::string>(), kind = entry[1].get<std::string>();
    const Json& value = entry[2];
    auto wrong = [&]() -> SaveTextError {
        return SaveTextError("key \"" + key + "\" should hold " + (kind == "int" ? "an int" : "a " + kind) +
                             " but holds " + value.dump());
    };
    if (kind == "int") {
        if (!value.is_number_integer()) throw wrong();
        // Read as 64 bits before the range test, so that 2147483648 is refused instead of wrapping
        // to a negative number.
        const int64_t whole = value.get<int64_t>();
        if (whole < std::numeric_limits<int32_t>::min() || whole > std::numeric_limits<int32_t>::max()) throw wrong();
        return static_cast<int32_t>(whole);
    }
    if (kind == "float") {
        if (value.is_number()) return value.get<float>();
        if (value == "nan") return std::numeric_limits<float>::quiet_NaN();
        if (value == "inf") return std::numeric_limits<float>::infinity();
        if (value == "-inf") return -std::numeric_limits<float>::infinity();
        throw wrong();
    }
    if (kind == "string") {
        if (!value.is_string()) throw wrong();
        return value.get<std::string>();
    }
    throw SaveTextError("key \"" + key + "\" has the unknown kind \"" + kind + "\"");
}

}  // namespace

std::string EncodeSaveText(const PreferenceStore::Values& values) {
    Json entries = Json::array();
    for (const auto& [key, value] : values) entries.push_back(ValueJson(key, value));
    // The map has no fixed order; sorting by key makes equal maps give the same JSON.
    std::sort(entries.begin(), entries.end());
    const std::string body = Base64(Compress(entries.dump()));
    return std::string(kMagic) + std::to_string(kSaveTextVersion) + "." + body + "." + Hex8(Checksum(body));
}

PreferenceStore::Values DecodeSaveText(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\n')) text.remove_prefix(1);
    if (text.empty()) throw SaveTextError("there is no save text to import");
    if (!text.starts_with(kMagic)) throw SaveTextError("this is not a save exported by the game");
    // Base64 has no dot, so the first and the last one frame the body. In "ANVIL1.AQ==.0000abcd"
    // they stand at 6 and 11, the version is "1" and the body is "AQ==".
    const size_t firstDot = text.find('.'), lastDot = text.rfind('.');
    if (firstDot == std::string_view::npos || lastDot == firstDot)
        throw SaveTextError("the save text is cut short: its checksum is missing");
    const std::string_view version = text.substr(kMagic.size(), firstDot - kMagic.size());
    if (version != std::to_string(kSaveTextVersion))
        throw SaveTextError("the save text is of version " + std::string(version) + "; this game reads version " +
                            std::to_string(kSaveTextVersion));
    const std::string_view body = text.substr(firstDot + 1, lastDot - firstDot - 1);
    const std::string_view checksum = text.substr(lastDot + 1);
    if (checksum != Hex8(Checksum(body)))
        throw SaveTextError("the save text is damaged or incomplete: its checksum does not match");
    Json entries;
    try {
        // A SaveTextError from the two inner calls passes the handler below unchanged; only JSON
        // failures are reworded.
        entries = Json::parse(Inflate(FromBase64(body)));
    } catch (const Json::exception&) {
        throw SaveTextError("the save text is damaged: its contents are not readable");
    }
    if (!entries.is_array()) throw SaveTextError("the save text is damaged: its contents are not a list of keys");
    PreferenceStore::Values values;
    for (const Json& entry : entries) {
        // ReadValue has to come first: it proves that entry has three parts and a text key, which
        // the next lines rely on.
        auto value = ReadValue(entry);
        if (!values.emplace(entry[0].get<std::string>(), std::move(value)).second)
            throw SaveTextError("key \"" + entry[0].get<std::string>() + "\" appears twice in the save text");
    }
    return values;
}

}  // namespace anvil
