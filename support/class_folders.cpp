#include "support/class_folders.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <array>
#include <pwd.h>
#include <unistd.h>

#include "support/settings_store.h"

namespace radevir {

namespace {

constexpr qsizetype kMaxNameLength = 100;

bool IsDeviceName(const QString& name) {
    static const std::array<const char*, 6> kPlain = {"CON", "PRN", "AUX", "NUL", "CLOCK$", "CONIN$"};
    // the part before the first dot decides ("nul.txt" is the device too)
    const QString stem = name.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    for (const char* device : kPlain)
        if (stem == QLatin1String(device)) return true;
    static const QRegularExpression kNumbered(QStringLiteral("^(COM|LPT)[0-9¹²³]$"));
    return kNumbered.match(stem).hasMatch();
}

}  // namespace

QString ClassFolders::PupilFolder() const {
    if (results.isEmpty()) return {};
    return QDir(results).filePath(login.isEmpty() ? QStringLiteral("Schueler") : login);
}

QString ExpandFolderSetting(const QString& text, const QString& home, const QString& user) {
    QString out = text.trimmed();
    if (out.isEmpty()) return out;
    if (out == QLatin1String("~"))
        out = home;
    else if (out.startsWith(QLatin1String("~/")))
        out = home + out.mid(1);
    out.replace(QLatin1String("${USER}"), user);
    out.replace(QLatin1String("$USER"), user);
    if (QDir::isRelativePath(out)) out = QDir(home).filePath(out);
    return QDir::cleanPath(out);
}

QString CurrentLoginName() {
    QString name = QProcessEnvironment::systemEnvironment().value(QStringLiteral("USER"));
    if (name.trimmed().isEmpty()) {
        if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_name != nullptr)
            name = QString::fromLocal8Bit(entry->pw_name);
    }
    const QString safe = SafeFileName(name);
    return safe.isEmpty() ? QStringLiteral("Schueler") : safe;
}

QString SafeFileName(const QString& typed) {
    QString out;
    out.reserve(typed.size());
    for (const QChar ch : typed) {
        const char16_t u = ch.unicode();
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0)) continue;  // control characters
        if (ch.isSurrogate() || u == 0xFFFD) continue;
        static const QString kRefused = QStringLiteral("/\\:*?\"<>|");
        out += kRefused.contains(ch) ? QChar(u'_') : ch;
    }
    // no ".." anywhere, no blanks or dots at either end (Windows drops trailing ones)
    while (out.contains(QLatin1String(".."))) out.replace(QLatin1String(".."), QLatin1String("."));
    auto trimEnds = [](QString s) {
        while (!s.isEmpty() && (s.front() == u' ' || s.front() == u'.')) s.remove(0, 1);
        while (!s.isEmpty() && (s.back() == u' ' || s.back() == u'.')) s.chop(1);
        return s;
    };
    out = trimEnds(out);
    if (out.size() > kMaxNameLength) out = trimEnds(out.left(kMaxNameLength));
    if (IsDeviceName(out)) out.prepend(u'_');
    return out;
}

ClassFolders ReadClassFolders(const SettingsStore& settings, const QString& listsOverride,
                              const QString& resultsOverride) {
    const QString home = QDir::homePath();
    ClassFolders out;
    out.login = CurrentLoginName();
    const QString& user = out.login;
    const auto setting = [&](const char* name) {
        return settings.ReadText(QStringLiteral("Klasse"), QLatin1String(name));
    };
    out.lists = ExpandFolderSetting(listsOverride.isEmpty() ? setting("Aufgaben") : listsOverride, home, user);
    out.results = ExpandFolderSetting(resultsOverride.isEmpty() ? setting("Ergebnisse") : resultsOverride, home, user);
    return out;
}

}  // namespace radevir
