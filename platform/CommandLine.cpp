/*
 * Turns argv into a CommandLine by way of Qt's parser. Each argument is decoded as Latin-1, handed
 * to the parser, and encoded back the same way when it reaches the result or an error message.
 * Parse errors are answered first, then the options that replace a run, then the values of
 * --screen and --scale, and last the positional arguments. Every error leaves through Failure, so
 * the messages share one form.
 */
#include "CommandLine.h"

#include "Process.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

namespace platform {

namespace {

// Arguments are decoded byte for byte, so that a file name that is no valid
// text in the locale comes back unchanged.
QString Decode(const char* argument) { return QString::fromLatin1(argument); }
std::string Encode(const QString& text) { return text.toLatin1().toStdString(); }

// The argument as the user typed it that Qt reports as the unknown option
// `name` (without its dashes and any "=value").
std::string TypedOption(const QStringList& arguments, const QString& name) {
  // Qt gives the name without its dashes, so the arguments are searched for the spelling: `-foo=3`
  // is cut to `foo` for the comparison, and a match returns `-foo`.
  for (const QString& argument : arguments) {
    if (argument == QLatin1String("--")) break;
    if (!argument.startsWith(QLatin1Char('-'))) continue;
    QString bare = argument.section(QLatin1Char('='), 0, 0);
    while (bare.startsWith(QLatin1Char('-'))) bare.remove(0, 1);
    if (bare == name) return Encode(argument.section(QLatin1Char('='), 0, 0));
  }
  return Encode(QStringLiteral("--") + name);
}

// An integer 1..kMaxPixelScale, or 0.
int ParseScale(const QString& text) {
  // toInt clears ok for text such as `2x` or `1.5`; that and a number out of range, such as 5,
  // both end as 0, which is no valid scale.
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok && value >= 1 && value <= kMaxPixelScale ? value : 0;
}

CommandLine Failure(const std::string& program, const std::string& what) {
  CommandLine line;
  line.action = CommandLine::Action::Error;
  line.error = program + ": " + what + "; see '" + program + " --help'";
  return line;
}

}  // namespace

CommandLine ParseCommandLine(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << Decode(argv[i]);
  const std::string program = argc > 0 ? BaseNameWithoutExtension(argv[0]) : "korbalind";

  QCommandLineParser parser;
  // In this mode `-scale 2` means the same as `--scale 2` instead of a row of one-letter options.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption version(QStringLiteral("version"));
  const QCommandLineOption scale(QStringLiteral("scale"), QString(), QStringLiteral("N"));
  const QCommandLineOption screen(QStringLiteral("screen"), QString(), QStringLiteral("S"));
  const QCommandLineOption listScreens(QStringLiteral("list-screens"));
  parser.addOptions({help, version, scale, screen, listScreens});

  if (!parser.parse(arguments)) {
    if (!parser.unknownOptionNames().isEmpty()) {
      return Failure(program, "unknown option '" + TypedOption(arguments, parser.unknownOptionNames().first()) + "'");
    }
    QString reason = parser.errorText();  // a missing or an unexpected value
    // Failure puts the program's name before the reason and a semicolon after it, hence no full
    // stop and a small first letter.
    if (reason.endsWith(QLatin1Char('.'))) reason.chop(1);
    if (!reason.isEmpty()) reason[0] = reason[0].toLower();
    return Failure(program, Encode(reason));
  }

  CommandLine line;
  // These three options return before the values below are checked, so `--help --scale 9` gives
  // the help and no error; an unknown option has already failed above.
  if (parser.isSet(help)) {
    line.action = CommandLine::Action::Help;
    return line;
  }
  if (parser.isSet(version)) {
    line.action = CommandLine::Action::Version;
    return line;
  }
  if (parser.isSet(listScreens)) {
    line.action = CommandLine::Action::ListScreens;
    return line;
  }
  if (parser.isSet(screen)) {
    line.screen = Encode(parser.value(screen));
    if (line.screen.empty()) return Failure(program, "--screen takes a screen's number or name");
  }
  if (parser.isSet(scale)) {
    line.pixelScale = ParseScale(parser.value(scale));
    if (line.pixelScale == 0) {
      return Failure(program, "--scale takes a whole number from 1 to " + std::to_string(kMaxPixelScale) + ", not '" +
                                  Encode(parser.value(scale)) + "'");
    }
  }
  for (const QString& argument : parser.positionalArguments()) line.arguments.push_back(Encode(argument));
  return line;
}

}  // namespace platform
