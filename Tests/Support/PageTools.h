#pragma once
// Small helpers for web tests: evaluate a script in a page and wait for the answer.

#include <QTest>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace vt::test {

// The script's value, or the string "<timeout>" when the page did not answer in time.
inline QVariant evaluate(QWebEnginePage *page, const QString &script, int timeoutMs = 60000,
                         quint32 world = QWebEngineScript::MainWorld)
{
    auto answer = std::make_shared<std::optional<QVariant>>();
    page->runJavaScript(script, world, [answer](const QVariant &v) { *answer = v; });
    if (!QTest::qWaitFor([&] { return answer->has_value(); }, timeoutMs))
        return QStringLiteral("<timeout>");
    return **answer;
}

// The fixture's Google sign-in form: shown whole (a loaded machine's parser may have placed the
// form and not yet its field), then filled with a name and sent.
inline QString signInFormShown(const QString &field = QStringLiteral("identifier"))
{
    return QStringLiteral("document.readyState === 'complete' && !!document.getElementById('%1')").arg(field);
}
inline QString signInAsOwner(const QString &field = QStringLiteral("identifier"))
{
    return QStringLiteral("document.getElementById('%1').value='owner';document.getElementById('form').submit();")
        .arg(field);
}

}   // namespace vt::test
