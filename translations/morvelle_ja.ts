<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>FrmKekka</name>
    <message>
        <source>Morvelle</source>
        <translation>モーヴェル</translation>
    </message>
    <message>
        <source>Kyō no unsei wa: today&apos;s fortune is</source>
        <translation>きょうの うんせいは</translation>
    </message>
    <message>
        <source>Shūryō, end</source>
        <translation>しゅうりょう</translation>
    </message>
</context>
<context>
    <name>FrmMain</name>
    <message>
        <source>Morvelle</source>
        <translation>モーヴェル</translation>
    </message>
    <message>
        <source>Yotsuba no kurōbā, four-leaf clover %1</source>
        <translation>よつばの クローバー %1</translation>
    </message>
    <message>
        <source>Choose one to learn today&apos;s fortune.</source>
        <translation>えらぶと きょうの うんせいが わかります</translation>
    </message>
    <message>
        <source>Suki na yotsuba no kurōba o: the four-leaf clover you like,</source>
        <translation>すきな よつばの クローバを</translation>
    </message>
    <message>
        <source>Kurikku! Click it!</source>
        <translation>クリック！</translation>
    </message>
    <message>
        <source>%1. %2</source>
        <translation>%1。%2</translation>
    </message>
</context>
<context>
    <name>FrmTitle</name>
    <message>
        <source>Morvelle</source>
        <translation>モーヴェル</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>不明なオプション「%1」です。</translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation>不明なオプションがあります: %1。</translation>
    </message>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <translation>「%1」の後に値がありません。</translation>
    </message>
    <message>
        <source>Unexpected value after &apos;%1&apos;.</source>
        <translation>「%1」には値を付けられません。</translation>
    </message>
    <message>
        <source>Usage: %1</source>
        <translation>使い方: %1</translation>
    </message>
    <message>
        <source>[options]</source>
        <translation>[オプション]</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>オプション:</translation>
    </message>
    <message>
        <source>Displays version information.</source>
        <translation>このプログラムのバージョンを表示する。</translation>
    </message>
</context>
<context>
    <name>fortune</name>
    <message>
        <source>Dai-kichi, great blessing</source>
        <translation>だいきち</translation>
    </message>
    <message>
        <source>Whatever you do goes splendidly!</source>
        <translation>なにを やっても ぜっこうちょう！</translation>
    </message>
    <message>
        <source>Chū-kichi, middle blessing</source>
        <translation>ちゅうきち</translation>
    </message>
    <message>
        <source>Your luck is running well!</source>
        <translation>うんきは こうちょう！</translation>
    </message>
    <message>
        <source>Kichi, blessing</source>
        <translation>きち</translation>
    </message>
    <message>
        <source>Fairly good luck, perhaps?</source>
        <translation>まずまずの うんきかな？</translation>
    </message>
    <message>
        <source>Shō-kichi, small blessing</source>
        <translation>しょうきち</translation>
    </message>
    <message>
        <source>Watch out for small slips!</source>
        <translation>ちょっとした ミスに ちゅうい！</translation>
    </message>
    <message>
        <source>Kyō, bad luck</source>
        <translation>きょう</translation>
    </message>
    <message>
        <source>Better lie low today.</source>
        <translation>きょうは おとなしく してよう。</translation>
    </message>
</context>
<context>
    <name>runtime::CommandLine</name>
    <message>
        <source>Qt: the window system to use, such as xcb, wayland or offscreen.</source>
        <translation>Qt: 使うウィンドウシステム（xcb、wayland、offscreen など）。</translation>
    </message>
    <message>
        <source>Qt: the X11 display to open, in place of $DISPLAY.</source>
        <translation>Qt: $DISPLAY の代わりに開く X11 ディスプレイ。</translation>
    </message>
    <message>
        <source>Qt: the widget style.</source>
        <translation>Qt: ウィジェットのスタイル。</translation>
    </message>
    <message>
        <source>%1: %2 Try &apos;%1 --help&apos;.</source>
        <translation>%1: %2 「%1 --help」を試してください。</translation>
    </message>
    <message>
        <source>A simple fortune-drawing program.</source>
        <translation>単純なおみくじソフトです。</translation>
    </message>
    <message>
        <source>MIT licence; Qt is under the LGPL-3.0. The licence texts come with the program.</source>
        <translation>MIT ライセンスです。Qt は LGPL-3.0 で提供されています。ライセンスの全文はプログラムに添付されています。</translation>
    </message>
    <message>
        <source>Displays this help.</source>
        <translation>このヘルプを表示する。</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;; the program takes none.</source>
        <translation>引数「%1」は使えません。このプログラムは引数を取りません。</translation>
    </message>
</context>
<context>
    <name>runtime::DisplayOpening</name>
    <message>
        <source>no display to open: tried %1</source>
        <translation>開けるディスプレイがありません：%1を試しました</translation>
    </message>
    <message>
        <source>, then </source>
        <translation>、次に</translation>
    </message>
    <message>
        <source>X11, but DISPLAY is not set</source>
        <translation>X11（DISPLAYが設定されていません）</translation>
    </message>
    <message>
        <source>X11 display &quot;%1&quot;</source>
        <translation>X11ディスプレイ「%1」</translation>
    </message>
    <message>
        <source>Wayland display &quot;%1&quot;</source>
        <translation>Waylandディスプレイ「%1」</translation>
    </message>
    <message>
        <source>the window system &quot;%1&quot;</source>
        <translation>ウィンドウシステム「%1」</translation>
    </message>
    <message>
        <source>Qt&apos;s X11 platform plugin is not installed (Debian package %1), and DISPLAY is not set</source>
        <translation>QtのX11プラットフォームプラグインがインストールされておらず（Debianパッケージ %1）、DISPLAYも設定されていません</translation>
    </message>
    <message>
        <source>Qt&apos;s X11 platform plugin is not installed (Debian package %1), so the X11 display &quot;%2&quot; cannot be used</source>
        <translation>QtのX11プラットフォームプラグインがインストールされていないため（Debianパッケージ %1）、X11ディスプレイ「%2」を使えません</translation>
    </message>
    <message>
        <source>Qt&apos;s Wayland platform plugin is not installed (Debian package %1), so the Wayland display &quot;%2&quot; cannot be used</source>
        <translation>QtのWaylandプラットフォームプラグインがインストールされていないため（Debianパッケージ %1）、Waylandディスプレイ「%2」を使えません</translation>
    </message>
    <message>
        <source>Qt&apos;s platform plugin &quot;%1&quot; is not installed</source>
        <translation>Qtのプラットフォームプラグイン「%1」がインストールされていません</translation>
    </message>
</context>
</TS>
