// The settings dialogs' number field on the rate dialog's own template: whatever is typed, the
// reading takes the leading number that the C grammar of a floating constant finds after the
// blanks (a cut-short "0x" or "infin" is the number it began with), or refuses the text with
// one message; and a value shown in the field reads back as the same text. The grammar is
// walked here on its own and the digits converted by std::from_chars, so nothing is shared with
// the C library's reading that the dialogs use.

#include "fuzz_check.h"

#include "platform/framework/dialog.h"
#include "platform/framework/dialog_template.h"
#include "platform/framework/messagebox.h"
#include "platform/framework/resource_set.h"
#include "res/resource_ids.h"
#include "res/resource_tables.h"

#include <QApplication>
#include <QLineEdit>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// How much of the field is read.
constexpr qsizetype kReadLimit = 399;

struct Field {
    QWidget form;
    QLineEdit* edit = nullptr;
    std::vector<QString> boxes;
};
Field* field;

bool isBlank(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}
bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}
bool isHexDigit(char16_t c)
{
    return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
char16_t lower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

class Scanner {
public:
    explicit Scanner(const QString& text) : m_text(text.left(kReadLimit)) {}
    char16_t at(qsizetype i) const { return i < m_text.size() ? m_text.at(i).unicode() : u'\0'; }
    bool wordAt(qsizetype i, const char* word) const
    {
        for (qsizetype k = 0; word[k]; ++k)
            if (lower(at(i + k)) != char16_t(word[k]))
                return false;
        return true;
    }
    qsizetype skip(qsizetype i, bool (*kind)(char16_t)) const
    {
        while (kind(at(i)))
            ++i;
        return i;
    }
    // The end of an exponent at i (its letter, a sign, digits), or i when there is none.
    qsizetype exponentEnd(qsizetype i, char16_t letter) const
    {
        if (lower(at(i)) != letter)
            return i;
        qsizetype k = i + 1;
        if (at(k) == u'+' || at(k) == u'-')
            ++k;
        return isDigit(at(k)) ? skip(k, isDigit) : i;
    }
    std::string ascii(qsizetype from, qsizetype to) const
    {
        std::string out;
        for (qsizetype i = from; i < to; ++i)
            out += char(at(i));
        return out;
    }

private:
    QString m_text;
};

// Where the digits of a mantissa put their first significant one, and the exponent that
// follows: enough to tell an overflow from an underflow, which from_chars reports alike.
bool overflows(const std::string& number, char exponentLetter, int digitsPerPower)
{
    const std::size_t exponentAt = number.find_first_of(std::string{exponentLetter, char(exponentLetter - 32)});
    const std::string mantissa = number.substr(0, exponentAt);
    long long exponent = 0;
    if (exponentAt != std::string::npos) {
        std::size_t k = exponentAt + 1;
        const bool negative = number[k] == '-';
        if (number[k] == '+' || number[k] == '-')
            ++k;
        for (; k < number.size() && exponent < 1'000'000'000; ++k)
            exponent = exponent * 10 + (number[k] - '0');
        if (negative)
            exponent = -exponent;
    }
    const std::size_t point = mantissa.find('.');
    const std::size_t integerDigits = point == std::string::npos ? mantissa.size() : point;
    const std::size_t firstSignificant = mantissa.find_first_not_of("0.");
    const long long lead = firstSignificant < integerDigits ? (long long)(integerDigits - firstSignificant)
                                                            : -(long long)(firstSignificant - integerDigits);
    return lead * digitsPerPower + exponent > 0;
}

double converted(const std::string& number, std::chars_format format, char exponentLetter, int digitsPerPower)
{
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value, format);
    fuzzing::check(end == number.data() + number.size(), "the oracle's number is not whole", number);
    if (error == std::errc::result_out_of_range)
        return overflows(number, exponentLetter, digitsPerPower) ? HUGE_VAL : 0.0;
    fuzzing::check(error == std::errc(), "the oracle's number does not convert", number);
    return value;
}

// The number that the C grammar finds at the start of text, or none.
std::optional<double> leadingNumber(const QString& text)
{
    const Scanner s(text);
    qsizetype i = s.skip(0, isBlank);
    const bool negative = s.at(i) == u'-';
    if (s.at(i) == u'+' || s.at(i) == u'-')
        ++i;
    double magnitude = 0;
    if (s.wordAt(i, "inf")) {
        magnitude = HUGE_VAL;
    } else if (s.wordAt(i, "nan")) {
        magnitude = std::nan("");
    } else if (s.at(i) == u'0' && lower(s.at(i + 1)) == u'x' &&
               (isHexDigit(s.at(i + 2)) || (s.at(i + 2) == u'.' && isHexDigit(s.at(i + 3))))) {
        qsizetype end = s.skip(i + 2, isHexDigit);
        if (s.at(end) == u'.')
            end = s.skip(end + 1, isHexDigit);
        end = s.exponentEnd(end, u'p');
        magnitude = converted(s.ascii(i + 2, end), std::chars_format::hex, 'p', 4);
    } else if (isDigit(s.at(i)) || (s.at(i) == u'.' && isDigit(s.at(i + 1)))) {
        qsizetype end = s.skip(i, isDigit);
        if (s.at(end) == u'.')
            end = s.skip(end + 1, isDigit);
        end = s.exponentEnd(end, u'e');
        magnitude = converted(s.ascii(i, end), std::chars_format::general, 'e', 1);
    } else {
        return std::nullopt;
    }
    return negative ? -magnitude : magnitude;
}

bool sameFloat(float a, float b)
{
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

// The exchange of the field into a value: the value, or none with the text refused.
std::optional<float> read(const QString& text)
{
    field->edit->setText(text);
    field->boxes.clear();
    constexpr float kUntouched = 7.0f;
    float value = kUntouched;
    CDataExchange exchange(&field->form, TRUE);
    DDX_Text(&exchange, IDC_VALUE, value);
    if (exchange.Failed()) {
        fuzzing::check(field->boxes == std::vector<QString>{QStringLiteral("Please enter a number.")},
                       "a refusal is not told once", fuzzing::shown(text));
        fuzzing::check(value == kUntouched, "a refused text changed the value", fuzzing::shown(text));
        return std::nullopt;
    }
    fuzzing::check(field->boxes.empty(), "an accepted text was told of", fuzzing::shown(text));
    return value;
}

QString shownText(float value)
{
    CDataExchange exchange(&field->form, FALSE);
    DDX_Text(&exchange, IDC_VALUE, value);
    return field->edit->text();
}

}  // namespace

// The leak check that follows an input would name fontconfig's pattern cache, which the line
// edit's first text layout fills and which fontconfig keeps for the life of the process, no
// pointer to it left where the leak check looks (fontconfig is not built for the sanitizers).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "fuzz_float_text";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    AfxSetResources(ResourceSet{.dialogs = res::dialogTable()});
    static Field theField;
    field = &theField;
    const DialogTemplate* rate = resource_set::findDialog(IDD_PLAYBACK_RATE);
    fuzzing::check(rate != nullptr, "the rate dialog's template is missing");
    buildDialogControls(&field->form, *rate);
    field->edit = qobject_cast<QLineEdit*>(findDialogItem(&field->form, IDC_VALUE));
    fuzzing::check(field->edit != nullptr, "the rate dialog has no number field");
    // A line edit takes at most this much; the reading must see all of what it holds.
    field->edit->setMaxLength(32767);
    setMessageBoxHook([](const MessageBoxRequest& box) {
        field->boxes.push_back(box.text);
        return IDOK;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const QByteArray bytes = fuzzing::bytesOf(data, size);
    // The field as typed text: its bytes as UTF-8, and as UTF-16 units for what UTF-8 cannot
    // say (lone surrogates); a line edit holds no line break, so one ends the text.
    for (QString text : {QString::fromUtf8(bytes), fuzzing::utf16Of(bytes)}) {
        text = text.section(u'\n', 0, 0).section(u'\r', 0, 0);
        const std::optional<float> value = read(text);
        // What the field holds, which is what a user sees.
        text = field->edit->text();
        const std::optional<double> expected = leadingNumber(text);
        fuzzing::check(value.has_value() == expected.has_value(),
                       value ? "a text with no leading number was read" : "a leading number was refused",
                       fuzzing::shown(text));
        if (!value)
            continue;
        fuzzing::check(sameFloat(*value, float(*expected)), "the number read is not the leading number",
                       fuzzing::shown(text) + " read as " + std::to_string(*value) + ", not " +
                           std::to_string(float(*expected)));
        const QString shown = shownText(*value);
        const std::optional<float> again = read(shown);
        fuzzing::check(again && shownText(*again) == shown, "a shown value does not read back as itself",
                       fuzzing::shown(shown));
    }
    return 0;
}
