#pragma once
// The bodies of the conversion fuzz targets, shared with the test that
// replays their seeds. The first bytes pick the format records; the rest is
// the input. Where the records are plain (zero data written in full, no
// modal option, one block per "*") and the input has no line breaks inside
// blocks, the checked rewriting is the oracle: input and output must draw
// the same.
#include "FuzzSupport.h"
#include "convert/CheckedRewrite.h"
#include "convert/DrillWriter.h"
#include "convert/GerberWriter.h"
#include "convert/TapeCodes.h"
#include "core/Errors.h"
#include "gerber/GerberTexts.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace korvane::fuzz {

// Output digits at least as fine as the input's: a point that rounds onto
// the origin or onto its neighbour is no difference the check should find.
inline bool finerOutput(LengthUnit inUnit, const std::string &inDecimals, LengthUnit outUnit,
                        const std::string &outDecimals)
{
    auto step = [](LengthUnit u, const std::string &d) {
        return std::pow(10.0, -std::stoi(d)) * (u == LengthUnit::Inch ? 25.4 : 1.0);
    };
    return step(outUnit, outDecimals) * 1.0001 <= step(inUnit, inDecimals);
}

// A "T0"/"T00" word: the writer drops it (the end of drilling), the reader
// takes it for tool 0, whose hits it does not report.
inline bool hasToolZero(std::string_view input)
{
    for (size_t i = 0; i < input.size(); ++i) {
        if (input[i] != 'T')
            continue;
        size_t j = i + 1;
        while (j < input.size() && input[j] == '0')
            ++j;
        if (j > i + 1 && (j == input.size() || input[j] < '0' || input[j] > '9'))
            return true;
    }
    return false;
}

// Circular interpolation: a circular block without I and J is written as a
// line (the writer's rule), which the reader draws as an arc around its own
// start. Arcs are left to the writer tests and the round trips.
inline bool hasArcWithoutCentre(std::string_view input)
{
    return input.find("G2") != std::string_view::npos || input.find("G02") != std::string_view::npos ||
           input.find("G3") != std::string_view::npos || input.find("G03") != std::string_view::npos;
}

// The check as an oracle is on for the seed replay of the tests and with
// KORVANE_FUZZ_ORACLE=1; a plain fuzz run looks for crashes and undefined
// behaviour, since odd inputs still find places where writer and reader
// part (see the seeds).
inline bool oracleOn()
{
    static const bool on = [] {
        const char *v = std::getenv("KORVANE_FUZZ_ORACLE");
        return v && std::string(v) == "1";
    }();
    return on;
}

inline unsigned byteAt(std::string_view &bytes)
{
    if (bytes.empty())
        return 0;
    unsigned b = static_cast<unsigned char>(bytes[0]);
    bytes.remove_prefix(1);
    return b;
}

// Printable text without line breaks inside blocks: where the writer's and
// the reader's block structure are the same.
inline bool plainBlocks(std::string_view input)
{
    for (char c : input)
        if (c < 0x20 || c > 0x7e || c == '$')
            return false;
    return true;
}

inline void fuzzGerberWriter(const std::uint8_t *data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<const char *>(data), size);
    unsigned a = byteAt(bytes), b = byteAt(bytes), c = byteAt(bytes);
    GerberInFormat in;
    GerberOutFormat out;
    in.dialect = (a & 1) ? GerberDialect::Rs274X : GerberDialect::Rs274D;
    out.dialect = (a & 2) ? GerberDialect::Rs274X : GerberDialect::Rs274D;
    in.unit = (a & 4) ? LengthUnit::Inch : LengthUnit::Mm;
    out.unit = (a & 8) ? LengthUnit::Inch : LengthUnit::Mm;
    in.coordinateMode = (a & 16) ? CoordinateMode::Incremental : CoordinateMode::Absolute;
    out.coordinateMode = (a & 32) ? CoordinateMode::Incremental : CoordinateMode::Absolute;
    in.zeroSuppression = (a & 64) ? ZeroSuppression::Trailing : ZeroSuppression::Leading;
    bool autoTable = (a & 128) != 0;
    in.integerDigits = std::to_string(b % 4 + 1);
    in.decimalDigits = std::to_string(b / 4 % 7);  // 0 is refused
    out.integerDigits = std::to_string(c % 4 + 1);
    out.decimalDigits = std::to_string(c / 4 % 6 + 1);
    unsigned d = c / 24;
    out.modal = static_cast<ModalMode>(d % 4);
    out.zeroData = static_cast<ZeroDataMode>(d / 4 % 3);
    out.zeroSuppression = (d & 1) ? ZeroSuppression::None : ZeroSuppression::Leading;
    out.endCommand = "M02*";

    QuietPrompter prompter;
    auto table = std::make_unique<ApertureTable>();
    table->SetRow(10, "丸", "0.2");
    table->SetRow(11, "長方形", "0.5-0.3");
    // Thermals and targets draw as macros in RS-274X and as table shapes in
    // RS-274D: the same picture from other items, so they are left to the
    // writer tests.
    MacroLibrary library;
    GerberInFormat before = in;
    auto tableBefore = std::make_unique<ApertureTable>(*table);
    GerberWriteContext ctx{in, out, *table, library, prompter, autoTable};
    StringSink body, header;
    bool stopped = false;
    try {
        GerberWriter writer(ctx, body, header);
        writer.feed(bytes);
        writer.finish();
        stopped = writer.stopped();
    } catch (const KorvaneError &) {
        return;
    }
    bool plain = out.modal == ModalMode::None && out.zeroData == ZeroDataMode::All && plainBlocks(bytes) &&
                 !hasArcWithoutCentre(bytes) && finerOutput(in.unit, in.decimalDigits, out.unit, out.decimalDigits) &&
                 finerOutput(before.unit, before.decimalDigits, out.unit, out.decimalDigits);
    if (stopped || !plain || !oracleOn())
        return;
    ScratchFile input(bytes), output(header.text + body.text);
    CheckVerdict v;
    try {
        v = checkGerberRewrite(input.path, before, *tableBefore, MacroLibrary(), output.path, out);
    } catch (const KorvaneError &) {
        return;
    }
    // A drawing whose every point rounds to the origin cannot be read back:
    // the reader refuses it, and the check says so.
    if (v.detail == std::string("出力: ") + gerbermsg::NoDrawingData)
        return;
    if (v.result == CheckVerdict::Result::Different)
        std::fprintf(stderr, "%s\n%s\n", verdictText(v).c_str(), (header.text + body.text).c_str());
    check(v.result != CheckVerdict::Result::Different);
}

inline void fuzzDrillWriter(const std::uint8_t *data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<const char *>(data), size);
    unsigned a = byteAt(bytes), b = byteAt(bytes), c = byteAt(bytes);
    DrillInFormat in;
    DrillOutFormat out;
    in.unit = (a & 1) ? LengthUnit::Inch : LengthUnit::Mm;
    out.unit = (a & 2) ? LengthUnit::Inch : LengthUnit::Mm;
    in.coordinateMode = (a & 4) ? CoordinateMode::Incremental : CoordinateMode::Absolute;
    out.coordinateMode = (a & 8) ? CoordinateMode::Incremental : CoordinateMode::Absolute;
    in.zeroSuppression = (a & 16) ? ZeroSuppression::Trailing : ZeroSuppression::Leading;
    in.x0y0IsHit = (a & 32) != 0;
    out.zeroData = static_cast<ZeroDataMode>(a / 64 % 3);
    in.integerDigits = std::to_string(b % 4 + 1);
    in.decimalDigits = std::to_string(b / 4 % 7);
    out.integerDigits = std::to_string(c % 4 + 1);
    out.decimalDigits = std::to_string(c / 4 % 6 + 1);
    out.zeroSuppression = (c & 128) ? ZeroSuppression::None : ZeroSuppression::Leading;
    out.toolDigits = (b & 128) ? 1 : 2;
    out.toolSelect = (b & 64) ? "t*" : "s2tM06r*";
    out.toolChange = (c & 64) ? "M05*" : "";
    out.initCommand = "M48*";
    out.endCommand = "M30*";
    out.xOffset = (a & 64) ? "1.25" : "0";
    DrillInFormat before = in;
    DrillWriteContext ctx{in, out, ConversionMode::Drill, {}};
    StringSink sink;
    try {
        DrillWriter writer(ctx, sink);
        writer.feed(bytes);
        writer.finish();
    } catch (const KorvaneError &) {
        return;
    }
    // The last line needs its line end: the reader draws no unfinished block.
    bool plain = out.zeroData == ZeroDataMode::All && in.zeroSuppression == ZeroSuppression::Leading &&
                 in.decimalDigits != "0" && !hasToolZero(bytes) &&
                 finerOutput(in.unit, in.decimalDigits, out.unit, out.decimalDigits) &&
                 // the drill reader sums decimal and integer increments in one raw number
                 !(in.coordinateMode == CoordinateMode::Incremental && bytes.find('.') != std::string_view::npos) &&
                 bytes.find_first_of("*C") == std::string_view::npos && !bytes.empty() && bytes.back() == '\n';
    if (!plain || !oracleOn())
        return;
    ScratchFile input(bytes), output(sink.text);
    CheckVerdict v = checkDrillRewrite(input.path, before, output.path, out, ConversionMode::Drill);
    if (v.result == CheckVerdict::Result::Different)
        std::fprintf(stderr, "%s\n", verdictText(v).c_str());
    check(v.result != CheckVerdict::Result::Different);
}

// Decoding then encoding gives back any sequence of the code's own bytes.
inline void fuzzTapeCodes(const std::uint8_t *data, std::size_t size)
{
    for (bool eia : {true, false}) {
        std::string alphabet;
        for (const TapePair &p : eia ? eiaTable() : ebcdicTable())
            if (p.code != 0 && !(eia && p.ascii == 0))
                alphabet += static_cast<char>(p.code);
        if (!eia)
            alphabet += "\x0D\x15";
        std::string tape;
        for (std::size_t i = 0; i < size; ++i)
            tape += alphabet[data[i] % alphabet.size()];
        std::string ascii, back;
        TapeCodec(eia ? TapeOperation::DecodeEia : TapeOperation::DecodeEbcdic).convert(tape, ascii);
        TapeCodec(eia ? TapeOperation::EncodeEia : TapeOperation::EncodeEbcdic).convert(ascii, back);
        check(back == tape);
    }
    // Any bytes at all: no crash, and the sizes stay in their bounds.
    std::string_view raw(reinterpret_cast<const char *>(data), size);
    for (auto op : {TapeOperation::DecodeEia, TapeOperation::EncodeEia, TapeOperation::DecodeEbcdic,
                    TapeOperation::EncodeEbcdic}) {
        std::string out;
        TapeCodec(op).convert(raw, out);
        check(out.size() <= 2 * size);
    }
}

}  // namespace korvane::fuzz
