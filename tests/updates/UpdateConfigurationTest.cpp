// SPDX-FileCopyrightText: 2026 Quillmark authors
// SPDX-License-Identifier: MIT

#include "app/updates/UpdateConfiguration.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace quillmark {
namespace {

using namespace std::chrono_literals;

const QByteArray key = QByteArray(32, 'k').toBase64();

QByteArray json(const QByteArray &feed, const QByteArray &more = {})
{
    return R"({"feed": ")" + feed + R"(", "publicKey": ")" + key + '"' + more + '}';
}

TEST(UpdateConfiguration, feedAndKeyAreEnough)
{
    const auto read = readUpdateConfiguration(json("https://example.org/appcast.xml"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->feed, QUrl(QStringLiteral("https://example.org/appcast.xml")));
    EXPECT_EQ(read->publicKey, publicKeyFromBase64(key));
    EXPECT_EQ(read->interval, 24h);
    EXPECT_TRUE(read->automatic);
}

TEST(UpdateConfiguration, scheduleCanBeGiven)
{
    const auto read = readUpdateConfiguration(
        json("https://example.org/", R"(, "checkInterval": 7200, "automaticChecks": false)"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->interval, 2h);
    EXPECT_FALSE(read->automatic);
}

TEST(UpdateConfiguration, intervalHasBounds)
{
    for (const char *seconds : {"0", "-5", "1", "-1e300"}) {
        const auto read = readUpdateConfiguration(
            json("https://example.org/", QByteArray(R"(, "checkInterval": )") + seconds));
        ASSERT_TRUE(read) << seconds;
        EXPECT_EQ(read->interval, 1h) << seconds;
    }
    const auto read =
        readUpdateConfiguration(json("https://example.org/", R"(, "checkInterval": 1e300)"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->interval, 366 * 24h);
}

TEST(UpdateConfiguration, halfOfOneIsNone)
{
    for (const QByteArray &text : {
             QByteArray(),
             QByteArray("no JSON"),
             QByteArray("[]"),
             QByteArray("{}"),
             QByteArray(R"({"feed": "https://example.org/"})"),
             QByteArray(R"({"publicKey": ")" + key + "\"}"),
             QByteArray(R"({"feed": "https://example.org/", "publicKey": "QUJD"})"),
             QByteArray(R"({"feed": 1, "publicKey": ")" + key + "\"}"),
             json("https://example.org/", R"(, "checkInterval": "1")"),
             json("https://example.org/", R"(, "automaticChecks": 1)"),
         }) {
        EXPECT_FALSE(readUpdateConfiguration(text)) << text.constData();
    }
}

TEST(UpdateConfiguration, addressesAreSafe)
{
    for (const char *address :
         {"https://example.org/", "https://example.org:8443/a?b=c", "http://127.0.0.1:8000/",
          "http://localhost/", "http://[::1]:80/", "http://127.9.9.9/"}) {
        EXPECT_TRUE(isSafeAddress(QUrl(QString::fromLatin1(address)))) << address;
        EXPECT_TRUE(readUpdateConfiguration(json(address))) << address;
    }
    for (const char *address :
         {"", "http://example.org/", "http://localhost.example.org/", "http://127.0.0.1.nip.io/",
          "file:///etc/passwd", "ftp://example.org/", "https://", "https:///a", "//example.org/",
          "https://user:secret@example.org/", "http://127.0.0.1@example.org/"}) {
        EXPECT_FALSE(isSafeAddress(QUrl(QString::fromLatin1(address)))) << address;
        EXPECT_FALSE(readUpdateConfiguration(json(address))) << address;
    }
}

TEST(UpdateConfiguration, standsInTheBundle)
{
    const test::TempDir bundle;
    EXPECT_FALSE(updateConfigurationIn(bundle.path()));
    bundle.write("updates.json", json("https://example.org/").toStdString());
    EXPECT_TRUE(updateConfigurationIn(bundle.path()));
    EXPECT_FALSE(updateConfigurationIn(bundle / "missing"));
}

} // namespace
} // namespace quillmark
