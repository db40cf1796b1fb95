// The class's shared folders on the school network: the teacher's task lists (read only for the
// pupils) and the results folder, in which every pupil's protocols, card boxes and certificates
// are kept in a folder named after the login. Set in the section [Klasse] of the settings
// ("Aufgaben=", "Ergebnisse="; an administrator's /etc/xdg/Zoze/radevir.ini stands behind the
// user's own) or on the command line (--class-lists, --results).
#pragma once

#include <QString>

namespace radevir {

class SettingsStore;

struct ClassFolders {
    QString lists;    // absolute folder shaped like the kit's "Aufgaben"; empty: the kit's lists
    QString results;  // absolute results folder of the class; empty: the user's own data folder
    QString login;    // the pupil's login name, safe as a folder name

    bool HasLists() const { return !lists.isEmpty(); }
    bool HasResults() const { return !results.isEmpty(); }
    // results + "/" + login: where everything about this pupil's work is kept (empty without a
    // results folder).
    QString PupilFolder() const;
};

// A folder as typed in the settings: a leading "~" (alone or before "/") becomes `home`, "$USER"
// and "${USER}" become `user`; a relative result is taken below `home`. Empty text stays empty.
QString ExpandFolderSetting(const QString& text, const QString& home, const QString& user);

// The login name: USER from the environment, else the account's name; never empty ("Schueler").
QString CurrentLoginName();

// A name typed by a person (or taken from the environment) made safe as one file or folder name:
// no folder separators, no "..", no control characters, no characters the school's Windows shares
// refuse, no device names ("CON", "NUL", "LPT1" …), no leading or trailing blanks or dots, at most
// 100 characters. Empty when nothing usable is left.
QString SafeFileName(const QString& typed);

// Reads [Klasse] from the settings; non-empty overrides (the command line) win.
ClassFolders ReadClassFolders(const SettingsStore& settings, const QString& listsOverride,
                              const QString& resultsOverride);

}  // namespace radevir
