#pragma once
// Qt's own texts (message-box buttons, the standard dialogs) follow the table
// of numbered texts: under the Japanese table a box that asks "よろしいですか？"
// must not offer "Yes" and "No".

namespace QtTranslation {

// Installs Qt's translation that matches the table in force, or takes back
// the one installed earlier when the English table is in force. Call it once
// the application object exists and again whenever the table changes; boxes
// made afterwards carry the new texts. False when the Japanese table is in
// force but Qt's Japanese translation is not installed (Qt's texts then stay
// English; everything else works).
bool Apply();

} // namespace QtTranslation
