#pragma once

class QCoreApplication;

namespace korvex::app {

// Gives the application the suite's texts in the user's language (the system locale's list of
// languages, the first that the suite has or English wins) and Qt's own texts, such as the
// standard buttons, in that same language. Without a translation the texts stay English.
void installUserTranslations(QCoreApplication &application);

}  // namespace korvex::app
