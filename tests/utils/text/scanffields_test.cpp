#include "utils/text/scanffields.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

enum ScanfFieldsTestKind { ScanfFieldsInteger, ScanfFieldsWord, ScanfFieldsDecimal };

// What sscanf makes of the line with the conversions in order: the number
// of fields it assigned (0 for EOF), and the words and numbers it read.
struct ScanfFieldsTestOutcome
{
    int count = 0;
    std::vector<std::string> words;
    std::vector<double> numbers;
};

ScanfFieldsTestOutcome ScanfFieldsBySscanf(const std::string& line, const std::vector<ScanfFieldsTestKind>& kinds)
{
    // Up to four fields: sscanf is called with a fixed list of targets.
    std::string format;
    for (const ScanfFieldsTestKind kind : kinds)
        format += kind == ScanfFieldsInteger ? " %d" : kind == ScanfFieldsWord ? " %31s" : " %lf";
    int integers[4] = {};
    char words[4][32] = {};
    double numbers[4] = {};
    void* targets[4];
    for (std::size_t i = 0; i < kinds.size(); ++i)
        targets[i] = kinds[i] == ScanfFieldsInteger ? static_cast<void*>(&integers[i])
            : kinds[i] == ScanfFieldsWord           ? static_cast<void*>(words[i])
                                                    : static_cast<void*>(&numbers[i]);
    const int result = std::sscanf(line.c_str(), format.c_str(), targets[0], targets[1], targets[2], targets[3]);
    ScanfFieldsTestOutcome outcome;
    outcome.count = result < 0 ? 0 : result;
    for (int i = 0; i < outcome.count; ++i) {
        if (kinds[std::size_t(i)] == ScanfFieldsWord)
            outcome.words.push_back(words[i]);
        if (kinds[std::size_t(i)] == ScanfFieldsDecimal)
            outcome.numbers.push_back(numbers[i]);
    }
    return outcome;
}

// The same by the field reader; false when it left the line to sscanf.
bool ScanfFieldsByReader(const std::string& line, const std::vector<ScanfFieldsTestKind>& kinds,
                         ScanfFieldsTestOutcome* outcome)
{
    CScanfFields fields(line.c_str());
    for (const ScanfFieldsTestKind kind : kinds) {
        CScanfFields::Result result = CScanfFields::Failed;
        char word[32];
        double number = 0.0;
        if (kind == ScanfFieldsInteger)
            result = fields.SkipInteger();
        else if (kind == ScanfFieldsWord)
            result = fields.Word(word, sizeof word);
        else
            result = fields.Decimal(&number);
        if (result == CScanfFields::Unsure)
            return false;
        if (result == CScanfFields::Failed)
            break;
        ++outcome->count;
        if (kind == ScanfFieldsWord)
            outcome->words.push_back(word);
        if (kind == ScanfFieldsDecimal)
            outcome->numbers.push_back(number);
    }
    return true;
}

} // namespace

// Lines made of number-like pieces run together and apart: wherever the
// reader gives an answer it is sscanf's, to the last bit of every number;
// it leaves a line to sscanf only for the number forms it does not read.
TEST(ScanfFields, ReadsEveryFieldAsSscanfDoes)
{
    const std::vector<std::string> pieces = { " ", "  ", "\t", "\r\n", "-", "+", ".", "0", "7", "42", "1.5",
        "-0.123456", "0.1", "3.", ".25", "-.5", "000012", "99999999999999999999", "123456789012345678901234567890",
        "0.000000000000000000000000000001", "1.7976931348623157", "C", "Cl", "H1", "x", "D+01", "e-3", "E5", "inf",
        "nan", "0x1p3", "1e400", ",", "(", "=", "\xb0", "-0" };
    std::mt19937 random(8110);
    int compared = 0;
    int leftToSscanf = 0;
    for (int trial = 0; trial < 40000; ++trial) {
        std::string line;
        const int count = 1 + int(random() % 10);
        for (int k = 0; k < count; ++k)
            line += pieces[random() % pieces.size()];
        std::vector<ScanfFieldsTestKind> kinds(1 + random() % 4);
        for (ScanfFieldsTestKind& kind : kinds)
            kind = ScanfFieldsTestKind(random() % 3);
        ScanfFieldsTestOutcome byReader;
        if (!ScanfFieldsByReader(line, kinds, &byReader)) {
            ++leftToSscanf;
            continue;
        }
        const ScanfFieldsTestOutcome bySscanf = ScanfFieldsBySscanf(line, kinds);
        ASSERT_EQ(byReader.count, bySscanf.count) << '"' << line << '"';
        ASSERT_EQ(byReader.words, bySscanf.words) << '"' << line << '"';
        ASSERT_EQ(byReader.numbers.size(), bySscanf.numbers.size());
        for (std::size_t i = 0; i < byReader.numbers.size(); ++i)
            ASSERT_EQ(std::memcmp(&byReader.numbers[i], &bySscanf.numbers[i], sizeof(double)), 0)
                << '"' << line << "\" field " << i << ": " << byReader.numbers[i] << " vs " << bySscanf.numbers[i];
        ++compared;
    }
    EXPECT_GT(compared, 20000);
    EXPECT_GT(leftToSscanf, 1000);
}

// The forms the engine writes in atom lines are read, the others left to
// sscanf: a Fortran exponent ("D+01") stops sscanf's number in a way the
// reader does not guess.
TEST(ScanfFields, LeavesExponentsAndNamedNumbersToSscanf)
{
    struct Case
    {
        const char* text;
        CScanfFields::Result result;
        double value;
    };
    const Case cases[] = {
        { "   -1.250000  ", CScanfFields::Read, -1.25 },
        { "3.", CScanfFields::Read, 3.0 },
        { "+.5", CScanfFields::Read, 0.5 },
        { "-0.123456D+01", CScanfFields::Unsure, 0.0 },
        { "1.0e-5", CScanfFields::Unsure, 0.0 },
        { "inf", CScanfFields::Unsure, 0.0 },
        { "0x10", CScanfFields::Unsure, 0.0 },
        { "-", CScanfFields::Failed, 0.0 },
        { " .", CScanfFields::Failed, 0.0 },
        { "", CScanfFields::Failed, 0.0 },
    };
    for (const Case& c : cases) {
        CScanfFields fields(c.text);
        double value = 0.0;
        EXPECT_EQ(fields.Decimal(&value), c.result) << c.text;
        if (c.result == CScanfFields::Read) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

// Plain decimals of every length up to 19 digits, with the point anywhere,
// leading and trailing zeros and either sign: the reader's value is the
// double a full conversion gives, to the last bit (the short ones take a
// quicker way there than the long ones).
TEST(ScanfFields, ReadsDecimalsToTheDoubleAFullConversionGives)
{
    std::mt19937_64 random(146);
    const char signs[] = { '\0', '-', '+' };
    int read = 0;
    for (int trial = 0; trial < 300000; ++trial) {
        const int digits = 1 + int(random() % 19);
        std::string text;
        if (const char sign = signs[random() % 3])
            text += sign;
        const int point = int(random() % std::uint64_t(digits + 1)); // digits before the point
        const int style = int(random() % 4);
        for (int i = 0; i < digits; ++i) {
            if (i == point)
                text += '.';
            // Some numbers are mostly zeros or nines, next to powers of ten.
            const char digit = style == 0 ? '0' + char(random() % 10 < 8 ? 0 : random() % 10)
                : style == 1              ? '0' + char(random() % 10 < 8 ? 9 : random() % 10)
                                          : '0' + char(random() % 10);
            text += digit;
        }
        if (point == digits)
            text += random() % 2 ? "." : "";
        double expected = 0.0;
        const char* from = text[0] == '+' ? text.c_str() + 1 : text.c_str();
        const auto converted = std::from_chars(from, text.c_str() + text.size(), expected);
        ASSERT_EQ(converted.ec, std::errc()) << text;
        double bySscanf = 0.0;
        ASSERT_EQ(std::sscanf(text.c_str(), "%lf", &bySscanf), 1) << text;
        ASSERT_EQ(std::memcmp(&expected, &bySscanf, sizeof(double)), 0) << text;

        CScanfFields fields(text.c_str());
        double value = 0.0;
        ASSERT_EQ(fields.Decimal(&value), CScanfFields::Read) << text;
        ASSERT_EQ(std::memcmp(&value, &expected, sizeof(double)), 0)
            << text << ": " << value << " vs " << expected;
        ++read;
    }
    EXPECT_EQ(read, 300000);
}
