#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <optional>

class QWebEngineProfile;

// What the browser answers when a page asks it for something, as plain values: the words for each
// permission, the choices kept for the session, and the texts that say why a page could not be shown.
namespace PageAnswers {

// What the page wants to do, as the sentence "<site> wants to <text>." ends.
QString permissionText(QWebEnginePage::Feature feature);
// Permissions that would show who and where the user is: refused in Anonymous Surf without asking.
bool refusedWhenAnonymous(QWebEnginePage::Feature feature);

// The problem with a certificate, in the user's words ("is not trusted", ...).
QString certificateProblem(QWebEngineCertificateError::Type type);

// The status text and the page's text for a page whose process ended.
QString endedStatus(QWebEnginePage::RenderProcessTerminationStatus status);
QString endedText(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode);

// The host (and port, when it is not the scheme's own) the user knows a site by.
QString siteName(const QUrl& url);

} // namespace PageAnswers

// The user's answers to the permission questions of one web profile, for as long as the profile
// lives: so they are kept for the session, and the anonymous ones go with the anonymous profile.
class PermissionChoices : public QObject {
    Q_OBJECT
public:
    // The choices of profile (made on first use; they live as its child).
    static PermissionChoices* of(QWebEngineProfile* profile);

    std::optional<bool> choice(const QUrl& origin, QWebEnginePage::Feature feature) const;
    void remember(const QUrl& origin, QWebEnginePage::Feature feature, bool allowed);

private:
    using QObject::QObject;
    static QString key(const QUrl& origin, QWebEnginePage::Feature feature);
    QHash<QString, bool> m_choices;
};
