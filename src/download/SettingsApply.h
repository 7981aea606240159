#pragma once
// The program's road to the settings file MORVEX.ini: the file itself is read
// and written by shared/modMainSettings.h into plain settings (modSettings);
// this step hands the default instrument those settings carry to and from the
// model's InstrumentDefaults(), which the panels and windows read.

#include "shared/modMainSettings.h"

#include <QString>

namespace SettingsApply {

// InstrumentDefaults() into modSettings::DefaultInstrument.
void TakeFromInstrument();
// modSettings::DefaultInstrument into InstrumentDefaults(); a value that is
// already the same is left alone, so its upload flag stays as it was.
void GiveToInstrument();

// Reads the file over the current settings: the default instrument is taken
// first, so a value the file does not carry keeps what the program set.
modMain::SettingsReadReport Read();
modMain::SettingsReadReport Read(const QString &path);
// What to tell the user after a read that found the file but could not take
// its settings (empty otherwise): the file is not written over but kept
// under another name when the settings are saved.
QString UnreadNotice(const modMain::SettingsReadReport &report);
QString UnreadNotice(const modMain::SettingsReadReport &report, const QString &path);

// Writes the file from the current settings and default instrument. False
// with the cause in *error when the file could not be written or put in
// place: the file there (a file that could not be read too) is as it was.
bool Write(QString *error = nullptr);
bool Write(const QString &path, QString *error = nullptr);
bool Write(const QString &path, modMain::SettingsSaveFailure *failure);
// What to tell the user after a save that failed: which file, why, what is
// lost and what to do, as far as the cause is known (the system's words
// alone tell nothing of what to do).
QString SaveFailureNotice(const QString &cause);
QString SaveFailureNotice(const QString &cause, const QString &path);
QString SaveFailureNotice(const modMain::SettingsSaveFailure &failure, const QString &path);

} // namespace SettingsApply
