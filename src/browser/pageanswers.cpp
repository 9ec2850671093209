#include "browser/pageanswers.h"

#include <QCoreApplication>
#include <QWebEngineProfile>

namespace PageAnswers {

QString permissionText(QWebEnginePage::Feature feature) {
    switch (feature) {
    case QWebEnginePage::Notifications:
        return QCoreApplication::translate("PageAnswers", "show notifications");
    case QWebEnginePage::Geolocation:
        return QCoreApplication::translate("PageAnswers", "know your location");
    case QWebEnginePage::MediaAudioCapture:
        return QCoreApplication::translate("PageAnswers", "use your microphone");
    case QWebEnginePage::MediaVideoCapture:
        return QCoreApplication::translate("PageAnswers", "use your camera");
    case QWebEnginePage::MediaAudioVideoCapture:
        return QCoreApplication::translate("PageAnswers", "use your camera and microphone");
    case QWebEnginePage::MouseLock:
        return QCoreApplication::translate("PageAnswers", "hide and hold the mouse pointer");
    case QWebEnginePage::DesktopVideoCapture:
        return QCoreApplication::translate("PageAnswers", "see your screen");
    case QWebEnginePage::DesktopAudioVideoCapture:
        return QCoreApplication::translate("PageAnswers", "see your screen and hear its sound");
    }
    return QCoreApplication::translate("PageAnswers", "use a feature of this computer");
}

// Lists what may still be asked, not what is refused: a feature that a later engine adds falls to
// the default and is refused.
bool refusedWhenAnonymous(QWebEnginePage::Feature feature) {
    switch (feature) {
    case QWebEnginePage::Notifications:
    case QWebEnginePage::MouseLock:
        return false;
    default:
        return true;
    }
}

QString certificateProblem(QWebEngineCertificateError::Type type) {
    switch (type) {
    case QWebEngineCertificateError::CertificateAuthorityInvalid:
        return QCoreApplication::translate("PageAnswers",
                                           "its certificate is not trusted (no known authority signed it)");
    case QWebEngineCertificateError::CertificateCommonNameInvalid:
        return QCoreApplication::translate("PageAnswers", "its certificate is for another host");
    case QWebEngineCertificateError::CertificateDateInvalid:
        return QCoreApplication::translate("PageAnswers", "its certificate has expired or is not valid yet");
    case QWebEngineCertificateError::CertificateRevoked:
        return QCoreApplication::translate("PageAnswers", "its certificate has been revoked");
    case QWebEngineCertificateError::CertificateWeakKey:
    case QWebEngineCertificateError::CertificateWeakSignatureAlgorithm:
        return QCoreApplication::translate("PageAnswers", "its certificate is too weak to be trusted");
    default:
        return QCoreApplication::translate("PageAnswers", "its certificate is not valid");
    }
}

QString endedStatus(QWebEnginePage::RenderProcessTerminationStatus status) {
    switch (status) {
    case QWebEnginePage::KilledTerminationStatus:
        return QCoreApplication::translate("PageAnswers", " The page was stopped.");
    default:
        return QCoreApplication::translate("PageAnswers", " The page stopped working.");
    }
}

QString endedText(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
    switch (status) {
    case QWebEnginePage::CrashedTerminationStatus:
        return QCoreApplication::translate("PageAnswers", "The process that showed this page crashed.");
    case QWebEnginePage::KilledTerminationStatus:
        return QCoreApplication::translate("PageAnswers", "The process that showed this page was stopped.");
    case QWebEnginePage::AbnormalTerminationStatus:
        return QCoreApplication::translate("PageAnswers",
                                           "The process that showed this page ended unexpectedly (code %1).")
            .arg(exitCode);
    case QWebEnginePage::NormalTerminationStatus:
        break;
    }
    return QCoreApplication::translate("PageAnswers", "The process that showed this page has ended.");
}

QString siteName(const QUrl& url) {
    const QString host = url.host();
    if (host.isEmpty())
        return url.toDisplayString();
    const int port = url.port();
    // port() is -1 when the URL names none. Port 443 with https gives the bare host, but port 443
    // with http gives "host:443".
    const bool ownPort = port < 0 || (port == 80 && url.scheme() == QLatin1String("http")) ||
                         (port == 443 && url.scheme() == QLatin1String("https"));
    return ownPort ? host : QStringLiteral("%1:%2").arg(host).arg(port);
}

} // namespace PageAnswers

// The profile must not be null. Only direct children are searched, and the object made below
// becomes one, so the next call finds it again.
PermissionChoices* PermissionChoices::of(QWebEngineProfile* profile) {
    if (auto* choices = profile->findChild<PermissionChoices*>(QString(), Qt::FindDirectChildrenOnly))
        return choices;
    return new PermissionChoices(profile);
}

// Empty means no answer is stored yet, which is not the same as a stored false, a refusal.
std::optional<bool> PermissionChoices::choice(const QUrl& origin, QWebEnginePage::Feature feature) const {
    const auto found = m_choices.constFind(key(origin, feature));
    if (found == m_choices.constEnd())
        return std::nullopt;
    return found.value();
}

void PermissionChoices::remember(const QUrl& origin, QWebEnginePage::Feature feature, bool allowed) {
    m_choices.insert(key(origin, feature), allowed);
}

// Scheme, host and port stay in the key: two pages of one host share an answer, while http and
// https do not. The feature's number keeps the answers for one site apart.
QString PermissionChoices::key(const QUrl& origin, QWebEnginePage::Feature feature) {
    return origin.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString() +
           QLatin1Char(' ') + QString::number(int(feature));
}
