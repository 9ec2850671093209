#pragma once

#include <QWidget>

class AppContext;
class PageView;
class QLabel;

// "Support Varlo Navigator": a thank-you text and the maker's banner, shown on every 31st counted
// address. The banner page is loaded once, when the window is made.
class SupportWindow : public QWidget {
    Q_OBJECT
public:
    explicit SupportWindow(AppContext& context, QWidget* parent = nullptr);

    QLabel* introLabel = nullptr;
    PageView* bannerView = nullptr; // the banner view
    QLabel* thanksLabel = nullptr;

private:
    AppContext& m_context;
};
