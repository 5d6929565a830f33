#pragma once

#include <QByteArray>

// A feed offering one release with the given build and version, for tests that check for updates.
inline QByteArray feedWith(const QByteArray& build, const QByteArray& shortVersion = "1.0") {
    return R"(<?xml version="1.0"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle"><channel>
  <item>
    <sparkle:version>)" +
           build + "</sparkle:version><sparkle:shortVersionString>" + shortVersion +
           R"(</sparkle:shortVersionString>
    <enclosure url="https://downloads.example.test/Trevalk.zip" length="1" type="application/zip"/>
  </item>
</channel></rss>)";
}
