#include "browser/navigator.h"

#include "app/appcontext.h"

Navigator::Navigator(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context) {
    m_context.addWindow(this);
}

Navigator::~Navigator() { m_context.removeWindow(this); }
