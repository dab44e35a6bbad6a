// SPDX-FileCopyrightText: 2026 Quillmark authors
// SPDX-License-Identifier: MIT

#include "app/updates/HttpFetch.h"

#include "updates/TestAuthority.h"
#include "updates/TestServer.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QSslConfiguration>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace quillmark {
namespace {

using namespace std::chrono_literals;
using Case = UpdateError::Case;
using test::Answer;
using test::TestServer;

const QString file = QStringLiteral("/file");

class Fetch : public ::testing::Test
{
protected:
    Fetch() { m_network.setProxy(QNetworkProxy::NoProxy); }

    struct Result {
        bool finished = false;
        std::optional<Case> failure;
        QString text;
        QByteArray bytes;
        qint64 received = 0;
        qint64 expected = -1;
    };

    Result fetch(const QUrl &address,
                 const FetchLimits &limits = {
                     .bytes = 1000, .window = 20s, .windowBytes = 1, .whole = 30s})
    {
        Result result;
        HttpFetch fetch(m_network, limits, [&](const QByteArray &bytes) { result.bytes += bytes; });
        int ends = 0;
        QObject::connect(&fetch, &HttpFetch::progressed, [&](qint64 received, qint64 expected) {
            result.received = received;
            result.expected = expected;
        });
        QObject::connect(&fetch, &HttpFetch::finished, [&] {
            result.finished = true;
            ++ends;
        });
        QObject::connect(&fetch, &HttpFetch::failed, [&](const UpdateError &error) {
            result.failure = error.which();
            result.text = error.description();
            ++ends;
        });
        fetch.start(address);
        EXPECT_EQ(ends, 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return ends > 0; }, 20'000));
        QCoreApplication::processEvents();
        EXPECT_EQ(ends, 1);
        return result;
    }

    const test::TestAuthority::Trust m_trust{test::TestAuthority::shared()};
    TestServer m_server;
    QNetworkAccessManager m_network;
};

TEST_F(Fetch, givesTheBytesAsTheyAre)
{
    const QByteArray body = QByteArray(900, '\0') + "\xff<&";
    m_server.answer(file, body);
    const Result result = fetch(m_server.address(file));
    EXPECT_TRUE(result.finished) << qPrintable(result.text);
    EXPECT_EQ(result.bytes, body);
    EXPECT_EQ(result.received, body.size());
    EXPECT_EQ(result.expected, body.size());
}

TEST_F(Fetch, emptyFileIsAFile)
{
    m_server.answer(file, QByteArray());
    EXPECT_TRUE(fetch(m_server.address(file)).finished);
}

TEST_F(Fetch, lengthNeedNotBeTold)
{
    Answer answer;
    answer.body = "some bytes";
    answer.lengthTold = false;
    m_server.answer(file, answer);
    const Result result = fetch(m_server.address(file));
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(result.bytes, answer.body);
    EXPECT_EQ(result.expected, -1);
}

TEST_F(Fetch, saysLittleOfItself)
{
    m_server.answer(file, QByteArray("x"));
    fetch(m_server.address(file));
    ASSERT_EQ(m_server.requests().size(), 1);
    const QByteArray head = m_server.requests().first().toLower();
    EXPECT_TRUE(head.contains("user-agent: quillmark/"));
    EXPECT_TRUE(head.contains("accept-encoding: identity"));
    EXPECT_FALSE(head.contains("cookie"));
    EXPECT_FALSE(head.contains("authorization"));
}

TEST_F(Fetch, unknownAuthorityIsNotTrusted)
{
    m_server.answer(file, QByteArray("x"));
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates({});
    QSslConfiguration::setDefaultConfiguration(configuration);
    const Result result = fetch(m_server.address(file));
    EXPECT_EQ(result.failure, Case::untrustedServer);
    EXPECT_TRUE(m_server.requests().isEmpty());
}

TEST_F(Fetch, certificateOfAnotherNameIsNotTrusted)
{
    QUrl address = m_server.address(file);
    address.setHost(QStringLiteral("127.0.0.2"));
    TestServer other;
    other.close();
    ASSERT_TRUE(other.listen(QHostAddress(QStringLiteral("127.0.0.2"))));
    address.setPort(other.serverPort());
    EXPECT_EQ(fetch(address).failure, Case::untrustedServer);
    EXPECT_TRUE(other.requests().isEmpty());
}

TEST_F(Fetch, plainHttpOnlyFromThisMachine)
{
    TestServer plain(TestServer::Kind::Plain);
    plain.answer(file, QByteArray("x"));
    EXPECT_TRUE(fetch(plain.address(file)).finished);
    for (const char *address : {"http://example.org/", "ftp://127.0.0.1/", "file:///etc/hostname",
                                "https://user:secret@127.0.0.1/", ""}) {
        EXPECT_EQ(fetch(QUrl(QString::fromLatin1(address))).failure, Case::insecureAddress)
            << address;
    }
}

TEST_F(Fetch, serverThatIsDown)
{
    const QUrl address = m_server.address(file);
    m_server.close();
    EXPECT_EQ(fetch(address).failure, Case::unreachable);
}

TEST_F(Fetch, answersThatRefuse)
{
    for (const int status : {204, 206, 304, 400, 401, 403, 404, 407, 410, 500, 503}) {
        Answer answer;
        answer.status = status;
        answer.body = status == 204 || status == 304 ? "" : "no";
        m_server.answer(file, answer);
        const Result result = fetch(m_server.address(file));
        EXPECT_EQ(result.failure, Case::badStatus) << status << qPrintable(result.text);
        EXPECT_TRUE(result.text.contains(QString::number(status))) << status;
        EXPECT_TRUE(result.bytes.isEmpty());
    }
}

TEST_F(Fetch, twoRedirectsAndNoMore)
{
    m_server.answer(file, QByteArray("there"));
    m_server.redirect(QStringLiteral("/1"), "/file", 301);
    m_server.redirect(QStringLiteral("/2"), m_server.address(QStringLiteral("/1")).toEncoded(),
                      307);
    m_server.redirect(QStringLiteral("/3"), "2", 303);
    EXPECT_EQ(fetch(m_server.address(QStringLiteral("/2"))).bytes, "there");
    EXPECT_EQ(fetch(m_server.address(QStringLiteral("/3"))).failure, Case::tooManyRedirects);
}

TEST_F(Fetch, redirectsInACircle)
{
    m_server.redirect(file, "/file");
    EXPECT_EQ(fetch(m_server.address(file)).failure, Case::tooManyRedirects);
    EXPECT_EQ(m_server.requests().size(), 3);
}

TEST_F(Fetch, redirectsStayOnHttps)
{
    TestServer plain(TestServer::Kind::Plain);
    plain.answer(file, QByteArray("x"));
    for (const QByteArray &target :
         {plain.address(file).toEncoded(), QByteArray("file:///etc/hostname"),
          QByteArray("http://example.org/"), QByteArray("data:,x"),
          QByteArray("https://user:secret@127.0.0.1/")}) {
        m_server.redirect(file, target);
        EXPECT_EQ(fetch(m_server.address(file)).failure, Case::insecureRedirect)
            << target.constData();
    }
    EXPECT_TRUE(plain.requests().isEmpty());
}

TEST_F(Fetch, redirectToNowhere)
{
    m_server.redirect(file, "");
    EXPECT_EQ(fetch(m_server.address(file)).failure, Case::badStatus);
}

TEST_F(Fetch, bodiesThatAreTooLarge)
{
    const FetchLimits limits{.bytes = 100, .window = 20s, .windowBytes = 1, .whole = 30s};
    m_server.answer(file, QByteArray(100, 'x'));
    EXPECT_TRUE(fetch(m_server.address(file), limits).finished);
    Answer answer;
    answer.body = QByteArray(101, 'x');
    m_server.answer(file, answer);
    EXPECT_EQ(fetch(m_server.address(file), limits).failure, Case::tooLarge);
    answer.lengthTold = false;
    answer.body = QByteArray(1'000'000, 'x');
    m_server.answer(file, answer);
    const Result result = fetch(m_server.address(file), limits);
    EXPECT_EQ(result.failure, Case::tooLarge);
    EXPECT_LE(result.bytes.size(), 100);
}

TEST_F(Fetch, bodiesThatBreakOff)
{
    Answer answer;
    answer.body = "only this";
    answer.announced = 500;
    m_server.answer(file, answer);
    EXPECT_EQ(fetch(m_server.address(file)).failure, Case::truncated);
}

TEST_F(Fetch, serverThatSaysNothing)
{
    Answer answer;
    answer.manner = Answer::Manner::Silent;
    m_server.answer(file, answer);
    const FetchLimits limits{.bytes = 100, .window = 100ms, .windowBytes = 1, .whole = 30s};
    EXPECT_EQ(fetch(m_server.address(file), limits).failure, Case::timedOut);
    const FetchLimits whole{.bytes = 100, .window = 20s, .windowBytes = 1, .whole = 100ms};
    EXPECT_EQ(fetch(m_server.address(file), whole).failure, Case::timedOut);
}

TEST_F(Fetch, serverThatStopsInTheMiddle)
{
    Answer answer;
    answer.body = "some";
    answer.announced = 500;
    answer.manner = Answer::Manner::Stall;
    m_server.answer(file, answer);
    const FetchLimits limits{.bytes = 1000, .window = 200ms, .windowBytes = 1, .whole = 30s};
    EXPECT_EQ(fetch(m_server.address(file), limits).failure, Case::timedOut);
}

TEST_F(Fetch, serverThatDrips)
{
    Answer answer;
    answer.body = QByteArray(900, 'x');
    answer.manner = Answer::Manner::Drip;
    m_server.answer(file, answer);
    const FetchLimits rate{.bytes = 1000, .window = 2s, .windowBytes = 100'000, .whole = 30s};
    EXPECT_EQ(fetch(m_server.address(file), rate).failure, Case::tooSlow);
    const FetchLimits whole{.bytes = 1000, .window = 20s, .windowBytes = 1, .whole = 2s};
    EXPECT_EQ(fetch(m_server.address(file), whole).failure, Case::tooSlow);
}

TEST_F(Fetch, whoTakesTheBytesMayRefuseThem)
{
    m_server.answer(file, QByteArray("x"));
    HttpFetch fetch(
        m_network, {.bytes = 10, .window = 20s, .windowBytes = 1, .whole = 30s},
        [](const QByteArray &) { throw UpdateError(Case::cannotStore, QStringLiteral("full")); });
    std::optional<Case> failure;
    QObject::connect(&fetch, &HttpFetch::failed,
                     [&](const UpdateError &error) { failure = error.which(); });
    fetch.start(m_server.address(file));
    EXPECT_TRUE(QTest::qWaitFor([&] { return failure.has_value(); }, 20'000));
    EXPECT_EQ(failure, Case::cannotStore);
}

TEST_F(Fetch, isSilentOnceItHasGone)
{
    Answer answer;
    answer.manner = Answer::Manner::Stall;
    answer.body = "some";
    answer.announced = 500;
    m_server.answer(file, answer);
    bool told = false;
    bool some = false;
    auto fetch = std::make_unique<HttpFetch>(
        m_network, FetchLimits{.bytes = 1000, .window = 20s, .windowBytes = 1, .whole = 30s},
        [&](const QByteArray &) { some = true; });
    QObject::connect(fetch.get(), &HttpFetch::failed, [&] { told = true; });
    QObject::connect(fetch.get(), &HttpFetch::finished, [&] { told = true; });
    fetch->start(m_server.address(file));
    ASSERT_TRUE(QTest::qWaitFor([&] { return some; }, 20'000));
    fetch.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(told);
}

} // namespace
} // namespace quillmark
