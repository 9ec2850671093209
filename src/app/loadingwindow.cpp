#include "app/loadingwindow.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QStyle>

#include "app/startupsequence.h"
#include "core/appcontext.h"
#include "core/twips.h"

LoadingWindow::LoadingWindow(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_context(context) {
    setObjectName(QStringLiteral("LoadingWindow"));
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(tr("Loading..."));
    setFixedSize(twips(4200), twips(2370));
    // The background (a soft gradient of our own) and the border are painted by paintEvent: plain
    // painting, no style sheet to parse while start-up waits for the window.

    blinkTimer.setInterval(500);
    connect(&blinkTimer, &QTimer::timeout, this, &LoadingWindow::onBlinkTimer);
    blinkTimer.start();

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QLabel* LoadingWindow::statusLabel() {
    // The labels are made when first needed: mostly start-up is over before this window would show,
    // and the first text laid out costs the font database's start, which the main window does not
    // wait for when it comes later (it is read beside start-up meanwhile).
    if (m_statusLabel)
        return m_statusLabel;
    auto* name = new QLabel(QStringLiteral("Varlo Navigator"), this);
    QFont nameFont(QStringLiteral("Arial"));
    nameFont.setPointSize(16);
    nameFont.setBold(true);
    name->setFont(nameFont);
    name->setGeometry(twips(240), twips(1200), twips(3800), twips(600));
    name->show();

    m_statusLabel = new QLabel(m_statusText, this);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setPointSizeF(8.25);
    labelFont.setBold(true);
    m_statusLabel->setFont(labelFont);
    m_statusLabel->setWordWrap(true);
    m_statusLabel->setGeometry(twips(2040), twips(120), twips(2055), twips(735));
    m_statusLabel->show();
    setLabelColour(m_labelColour);
    return m_statusLabel;
}

void LoadingWindow::showEvent(QShowEvent* event) {
    statusLabel();
    QWidget::showEvent(event);
}

void LoadingWindow::onBlinkTimer() {
    if (labelBlinkState == 1) {
        setLabelColour(Qt::red);
        labelBlinkState = 0;
    } else {
        setLabelColour(Qt::black);
        labelBlinkState = 1;
    }
}

void LoadingWindow::setLabelColour(const QColor& colour) {
    m_labelColour = colour;
    if (!m_statusLabel)
        return;
    QPalette colours = m_statusLabel->palette();
    colours.setColor(QPalette::WindowText, colour);
    m_statusLabel->setPalette(colours);
}

void LoadingWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient background(rect().topLeft(), rect().bottomRight());
    background.setColorAt(0, QColor(0xDC, 0xE8, 0xF5));
    background.setColorAt(1, QColor(0x7F, 0xA7, 0xD1));
    painter.fillRect(rect(), background);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 2));
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void LoadingWindow::setLabel(const QString& text) {
    m_statusText = text;
    if (m_statusLabel)
        m_statusLabel->setText(text);
    emit progress(text);
}

LoadingWindow::~LoadingWindow() = default;

void LoadingWindow::start(const QString& argumentText) {
    labelBlinkState = 1;
    m_sequence = new StartupSequence(m_context, this);
    connect(m_sequence, &StartupSequence::step, this, &LoadingWindow::setLabel);
    connect(m_sequence, &StartupSequence::finished, this, &LoadingWindow::finish);
    m_sequence->start(argumentText);

    // Shown once the event loop runs: the caller may keep this thread busy a while longer (the web
    // engine starts meanwhile), and a window shown then would stay unpainted until it is done. The
    // answers that came in meanwhile are taken first: when they complete start-up, the main window
    // opens at once and this one, which nobody would have seen for more than a frame, never shows.
    QTimer::singleShot(0, this, [this] {
        QCoreApplication::sendPostedEvents(m_sequence, QEvent::MetaCall);
        if (m_sequence->isFinished())
            return;
        show();
    });
}

void LoadingWindow::finish() {
    blinkTimer.stop();
    // The first main window opens before this one closes, so there is never a moment without a window.
    emit finished();
    close();
}
