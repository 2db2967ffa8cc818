<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="de_DE">
<context>
    <name>Kestrova</name>
    <message>
        <source>angemeldet</source>
        <translation>サインイン済み</translation>
    </message>
    <message>
        <source>nicht angemeldet</source>
        <translation>未サインイン</translation>
    </message>
    <message>
        <source>Nicht angemeldet</source>
        <translation>未サインイン</translation>
    </message>
    <message>
        <source> (API-Schlüssel)</source>
        <translation> (APIキー)</translation>
    </message>
    <message>
        <source>Angemeldet als %1%2</source>
        <translation>%1%2としてサインイン済み</translation>
    </message>
    <message>
        <source>Sonnet · schnell &amp; gut</source>
        <translation>Sonnet · 速くて高品質</translation>
    </message>
    <message>
        <source>Opus · am stärksten</source>
        <translation>Opus · 最も高性能</translation>
    </message>
    <message>
        <source>Haiku · am sparsamsten</source>
        <translation>Haiku · 最も経済的</translation>
    </message>
    <message>
        <source>Claude Code ist nicht installiert. Schau im Bereich „Einrichten“.</source>
        <translation>Claude Codeがインストールされていません。「セットアップ」を確認してください。</translation>
    </message>
    <message>
        <source>Claude Code konnte nicht starten: %1</source>
        <translation>Claude Codeを起動できませんでした：%1</translation>
    </message>
    <message>
        <source>Claude Code wurde beendet (Code %1).</source>
        <translation>Claude Codeが終了しました（コード %1）。</translation>
    </message>
    <message>
        <source>nicht installiert</source>
        <translation>未インストール</translation>
    </message>
    <message>
        <source>Schreibe %1</source>
        <translation>%1を作成中</translation>
    </message>
    <message>
        <source>Ändere %1</source>
        <translation>%1を変更中</translation>
    </message>
    <message>
        <source>Schaue mir den Screenshot an</source>
        <translation>スクリーンショットを確認中</translation>
    </message>
    <message>
        <source>Lese %1</source>
        <translation>%1を読み込み中</translation>
    </message>
    <message>
        <source>Sehe mich im Projekt um</source>
        <translation>プロジェクトを確認中</translation>
    </message>
    <message>
        <source>Prüfe, ob alles kompiliert</source>
        <translation>すべてコンパイルできるか確認中</translation>
    </message>
    <message>
        <source>Führe einen Befehl aus</source>
        <translation>コマンドを実行中</translation>
    </message>
    <message>
        <source>Plane die nächsten Schritte</source>
        <translation>次のステップを計画中</translation>
    </message>
    <message>
        <source>Schaue mir das Ergebnis an …</source>
        <translation>結果を確認中 …</translation>
    </message>
    <message>
        <source>Ich bekomme die App gerade nicht fehlerfrei gebaut. Beschreib mir am besten noch einmal, was du möchtest.</source>
        <translation>今はアプリをエラーなくビルドできません。どうしたいか、もう一度説明してください。</translation>
    </message>
    <message>
        <source>Behebe einen Fehler …</source>
        <translation>エラーを修正中 …</translation>
    </message>
    <message>
        <source>Denke nach …</source>
        <translation>考え中 …</translation>
    </message>
    <message>
        <source>Ich habe mir das Ergebnis angesehen. Sieht gut aus.</source>
        <translation>結果を確認しました。問題なさそうです。</translation>
    </message>
    <message>
        <source>Ich habe noch etwas nachgebessert.</source>
        <translation>もう少し手直ししました。</translation>
    </message>
    <message>
        <source>Neue Version ist fertig.</source>
        <translation>新しいバージョンができました。</translation>
    </message>
    <message>
        <source>Claude Code ist nicht angemeldet. Geh auf „Einrichten“ und tippe bei „Bei Claude angemeldet“ auf „Anmelden“.</source>
        <translation>Claude Codeにサインインしていません。「セットアップ」の「Claudeにサインイン済み」で「サインイン」をクリックしてください。</translation>
    </message>
    <message>
        <source>Deine Claude-Sitzung ist gerade aufgebraucht. Ab %1 geht es hier weiter.</source>
        <translation>Claudeのセッションが上限に達しました。%1から再開できます。</translation>
    </message>
    <message>
        <source>Dein Claude-Kontingent ist gerade aufgebraucht. Es füllt sich nach einiger Zeit wieder auf. Danach geht es hier weiter.</source>
        <translation>Claudeの使用上限に達しました。しばらくすると回復します。その後、ここから再開できます。</translation>
    </message>
    <message>
        <source>Da ist etwas schiefgegangen: %1</source>
        <translation>問題が発生しました：%1</translation>
    </message>
    <message>
        <source>Deine aktuelle Claude-Sitzung ist fast aufgebraucht: noch %1 frei, wieder voll ab %2.</source>
        <translation>現在のClaudeセッションの残りがわずかです：残り%1、%2に全回復します。</translation>
    </message>
    <message>
        <source>Die App lässt sich gerade nicht bauen. Schreib mir kurz, was du zuletzt geändert haben wolltest, dann repariere ich es.</source>
        <translation>今はアプリをビルドできません。最後に何を変えたかったのか簡単に教えてください。直します。</translation>
    </message>
    <message>
        <source>Die App läuft jetzt auf %1.</source>
        <translation>アプリが%1で動いています。</translation>
    </message>
    <message>
        <source>Nach Updates suchen …</source>
        <translation>アップデートを確認 …</translation>
    </message>
    <message>
        <source>Kestrova</source>
        <translation>Kestrova</translation>
    </message>
    <message>
        <source>Über Kestrova</source>
        <translation>Kestrovaについて</translation>
    </message>
    <message>
        <source>Einstellungen …</source>
        <translation>設定 …</translation>
    </message>
    <message>
        <source>Kestrova beenden</source>
        <translation>Kestrovaを終了</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>Wie am Mac</source>
        <translation>Macと同じ</translation>
    </message>
    <message>
        <source>Kestrova startet kurz neu, um die Sprache zu wechseln.</source>
        <translation>言語を切り替えるため、Kestrovaを一度再起動します。</translation>
    </message>
    <message>
        <source>Neu starten</source>
        <translation>再起動</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Einrichten</source>
        <translation>セットアップ</translation>
    </message>
    <message>
        <source>Meine Apps</source>
        <translation>マイアプリ</translation>
    </message>
    <message>
        <source>Neue App</source>
        <translation>新しいアプリ</translation>
    </message>
    <message>
        <source>Seitenleiste ein- oder ausblenden</source>
        <translation>サイドバーを表示/非表示</translation>
    </message>
    <message>
        <source>Terminal</source>
        <translation>ターミナル</translation>
    </message>
    <message>
        <source>Terminal ein- oder ausblenden</source>
        <translation>ターミナルを表示/非表示</translation>
    </message>
    <message>
        <source>Wie soll deine App heißen?</source>
        <translation>アプリの名前は何にしますか？</translation>
    </message>
    <message>
        <source>Ein kurzer Arbeitstitel reicht.</source>
        <translation>仮の短い名前で大丈夫です。</translation>
    </message>
    <message>
        <source>z. B. Gießplan</source>
        <translation>例：水やり計画</translation>
    </message>
    <message>
        <source>Erstellen</source>
        <translation>作成</translation>
    </message>
    <message>
        <source>Im Finder zeigen</source>
        <translation>Finderで表示</translation>
    </message>
    <message>
        <source>In Xcode öffnen</source>
        <translation>Xcodeで開く</translation>
    </message>
    <message>
        <source>In den Papierkorb</source>
        <translation>ゴミ箱に入れる</translation>
    </message>
    <message>
        <source>Dieses Bild kann ich nicht öffnen. Probier ein PNG oder JPG.</source>
        <translation>この画像は開けません。PNGかJPGを試してください。</translation>
    </message>
    <message>
        <source>Das Bild ist zu klein. Es sollte mindestens 1024 × 1024 Pixel haben.</source>
        <translation>画像が小さすぎます。1024 × 1024ピクセル以上の画像にしてください。</translation>
    </message>
    <message>
        <source>Übernommen. Das Bild ist kleiner als 1024 Pixel und wirkt im App Store vielleicht etwas unscharf.</source>
        <translation>設定しました。画像が1024ピクセルより小さいため、App Storeでは少しぼやけて見えるかもしれません。</translation>
    </message>
    <message>
        <source>Das Icon ist nicht entstanden. Versuch es bitte noch einmal.</source>
        <translation>アイコンを作成できませんでした。もう一度お試しください。</translation>
    </message>
    <message>
        <source>Die App-ID ließ sich nicht speichern, weil das Xcode-Projekt der App nicht geändert werden kann.</source>
        <translation>アプリの Xcode プロジェクトを変更できないため、App ID を保存できませんでした。</translation>
    </message>
    <message>
        <source>App Store Connect kennt deine App noch nicht. Leg sie dort einmal an (die Werte stehen unten bei Schritt 5) und tippe dann noch einmal auf „Hochladen“.</source>
        <translation>App Store Connectにまだアプリが登録されていません。一度そこでアプリを作成して（入力する値は下のステップ5にあります）、もう一度「アップロード」をクリックしてください。</translation>
    </message>
    <message>
        <source>Apple möchte, dass du neue Vertragsbedingungen bestätigst. Melde dich bei developer.apple.com an, bestätige sie und versuch es noch einmal.</source>
        <translation>Appleから新しい契約条件への同意を求められています。developer.apple.comにサインインして同意し、もう一度お試しください。</translation>
    </message>
    <message>
        <source>Zum Hochladen brauchst du eine Mitgliedschaft im Apple Developer Program (99 € im Jahr). Mit einem kostenlosen Account kannst du nur auf deinem iPhone testen.</source>
        <translation>アップロードするには、Apple Developer Programのメンバーシップ（年額99米ドル）が必要です。無料のアカウントでは、自分のiPhoneでのテストしかできません。</translation>
    </message>
    <message>
        <source>Xcode konnte die App nicht signieren. Öffne Xcode › Einstellungen › Accounts und prüfe, ob deine Apple-ID dort angemeldet ist.</source>
        <translation>Xcodeでアプリに署名できませんでした。Xcode › Settings › Accountsを開いて、Apple IDでサインインしているか確認してください。</translation>
    </message>
    <message>
        <source>Diese Version wurde schon hochgeladen. Probier es einfach noch einmal, die Build-Nummer wird automatisch erhöht.</source>
        <translation>このバージョンはすでにアップロード済みです。もう一度お試しください。ビルド番号は自動で上がります。</translation>
    </message>
    <message>
        <source>Das Hochladen hat nicht geklappt:
%1</source>
        <translation>アップロードできませんでした：
%1</translation>
    </message>
    <message>
        <source>Damit deine App aufs iPhone darf, muss Xcode sie mit deiner Apple-ID signieren. Öffne einmal Xcode › Einstellungen › Accounts und füge dort deine Apple-ID hinzu. Ein kostenloser Account reicht zum Testen.</source>
        <translation>アプリをiPhoneに入れるには、XcodeがあなたのApple IDで署名する必要があります。一度Xcode › Settings › Accountsを開いて、Apple IDを追加してください。テストだけなら無料のアカウントで十分です。</translation>
    </message>
    <message>
        <source>Baue die App-Store-Version …</source>
        <translation>App Store用のバージョンをビルド中 …</translation>
    </message>
    <message>
        <source>Lade zu App Store Connect hoch …</source>
        <translation>App Store Connectにアップロード中 …</translation>
    </message>
    <message>
        <source>Ich finde keine Liste der Screenshot-Bildschirme. Tippe noch einmal auf „Screenshots erstellen“.</source>
        <translation>スクリーンショットを撮る画面の一覧が見つかりません。もう一度「スクリーンショットを作成」をクリックしてください。</translation>
    </message>
    <message>
        <source>Kein großer iPhone-Simulator verfügbar. Schau im Bereich „Einrichten“.</source>
        <translation>大きいiPhoneシミュレータがありません。「セットアップ」を確認してください。</translation>
    </message>
    <message>
        <source>Baue die App …</source>
        <translation>アプリをビルド中 …</translation>
    </message>
    <message>
        <source>Die App lässt sich gerade nicht bauen. Schreib mir im Chat, was zuletzt geändert wurde.</source>
        <translation>今はアプリをビルドできません。最後に何を変更したか、チャットで教えてください。</translation>
    </message>
    <message>
        <source>Starte den Simulator …</source>
        <translation>シミュレータを起動中 …</translation>
    </message>
    <message>
        <source>Screenshot %1 (%2) …</source>
        <translation>スクリーンショット %1（%2） …</translation>
    </message>
    <message>
        <source>Die App ließ sich nicht starten:
%1</source>
        <translation>アプリを起動できませんでした：
%1</translation>
    </message>
    <message>
        <source>Screenshot ging nicht:
%1</source>
        <translation>スクリーンショットを撮れませんでした：
%1</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>Untertitel</source>
        <translation>サブタイトル</translation>
    </message>
    <message>
        <source>Werbetext</source>
        <translation>プロモーション用テキスト</translation>
    </message>
    <message>
        <source>Beschreibung</source>
        <translation>説明</translation>
    </message>
    <message>
        <source>Schlüsselwörter</source>
        <translation>キーワード</translation>
    </message>
    <message>
        <source>%1 genutzt</source>
        <translation>%1使用済み</translation>
    </message>
    <message>
        <source>Wieder frei ab %1</source>
        <translation>%1から再び利用可能</translation>
    </message>
    <message>
        <source>Wie viel deiner aktuellen Claude-Sitzung schon genutzt ist</source>
        <translation>現在のClaudeセッションをどれだけ使ったか</translation>
    </message>
    <message>
        <source>Kontingent</source>
        <translation>使用量</translation>
    </message>
    <message>
        <source>Sitzung: %1 genutzt</source>
        <translation>セッション：%1使用済み</translation>
    </message>
    <message>
        <source>Dein Claude-Kontingent</source>
        <translation>Claudeの使用量</translation>
    </message>
    <message>
        <source>Aktuelle Sitzung</source>
        <translation>現在のセッション</translation>
    </message>
    <message>
        <source>Diese Woche</source>
        <translation>今週</translation>
    </message>
    <message>
        <source>Gerade aufgebraucht. Es geht weiter, sobald es sich erneuert.</source>
        <translation>現在は上限に達しています。回復したら再開できます。</translation>
    </message>
    <message>
        <source>Stand: %1</source>
        <translation>%1時点</translation>
    </message>
    <message>
        <source>Aktualisieren</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Entsperre bitte %1 und versuch es noch einmal.</source>
        <translation>%1のロックを解除して、もう一度お試しください。</translation>
    </message>
    <message>
        <source>Auf %1 ist der Entwicklermodus noch aus. Schalte ihn ein unter Einstellungen › Datenschutz &amp; Sicherheit › Entwicklermodus.</source>
        <translation>%1のデベロッパモードがまだオフです。設定 › プライバシーとセキュリティ › デベロッパモード でオンにしてください。</translation>
    </message>
    <message>
        <source>Fast geschafft: Erlaube auf %1 einmal Apps von dir. Einstellungen › Allgemein › VPN &amp; Geräteverwaltung › deine Apple-ID › Vertrauen. Danach noch einmal tippen.</source>
        <translation>あと少しです：%1で、あなたのアプリを一度許可してください。設定 › 一般 › VPNとデバイス管理 › あなたのApple ID › 信頼。その後、もう一度お試しください。</translation>
    </message>
    <message>
        <source>%1 vertraut diesem Mac noch nicht. Entsperre das iPhone und tippe auf „Vertrauen“.</source>
        <translation>%1はまだこのMacを信頼していません。iPhoneのロックを解除して「信頼」をタップしてください。</translation>
    </message>
    <message>
        <source>Auf dem iPhone hat es nicht geklappt:
%1</source>
        <translation>iPhoneでうまくいきませんでした：
%1</translation>
    </message>
    <message>
        <source>Auf %1 ist der Entwicklermodus noch aus. Schalte ihn ein unter Einstellungen › Datenschutz &amp; Sicherheit › Entwicklermodus. Das iPhone startet dann einmal neu.</source>
        <translation>%1のデベロッパモードがまだオフです。設定 › プライバシーとセキュリティ › デベロッパモード でオンにしてください。その後、iPhoneが一度再起動します。</translation>
    </message>
    <message>
        <source>Baue die App für %1 …</source>
        <translation>%1用にアプリをビルド中 …</translation>
    </message>
    <message>
        <source>Installiere auf %1 …</source>
        <translation>%1にインストール中 …</translation>
    </message>
    <message>
        <source>Starte die App auf %1 …</source>
        <translation>%1でアプリを起動中 …</translation>
    </message>
    <message>
        <source>Der Update-Server ist gerade nicht erreichbar. Versuch es später noch einmal.</source>
        <translation>アップデートサーバーに接続できません。しばらくしてからもう一度お試しください。</translation>
    </message>
    <message>
        <source>Die Antwort des Update-Servers ist unlesbar.</source>
        <translation>アップデートサーバーからの応答を読み取れません。</translation>
    </message>
    <message>
        <source>Nach Updates suchen</source>
        <translation>アップデートを確認</translation>
    </message>
    <message>
        <source>Kestrova %1 ist verfügbar. Du hast Version %2.</source>
        <translation>Kestrova %1が利用可能です。お使いのバージョンは%2です。</translation>
    </message>
    <message>
        <source>Zur Download-Seite</source>
        <translation>ダウンロードページへ</translation>
    </message>
    <message>
        <source>Kestrova ist auf dem neuesten Stand (Version %1).</source>
        <translation>Kestrovaは最新です（バージョン %1）。</translation>
    </message>
    <message>
        <source>Die Suche nach Updates hat nicht geklappt.</source>
        <translation>アップデートを確認できませんでした。</translation>
    </message>
    <message>
        <source>Der Prozess wurde durch Signal %1 beendet.</source>
        <translation>プロセスはシグナル %1 で終了しました。</translation>
    </message>
    <message>
        <source>Der Prozess wurde beendet (Status %1).</source>
        <translation>プロセスが終了しました（ステータス %1）。</translation>
    </message>
    <message>
        <source>Das Terminal konnte „%1“ nicht starten: %2</source>
        <translation>ターミナルで「%1」を起動できませんでした：%2</translation>
    </message>
    <message>
        <source>Kopieren</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>Einfügen</source>
        <translation>ペースト</translation>
    </message>
    <message>
        <source>Alles auswählen</source>
        <translation>すべてを選択</translation>
    </message>
    <message>
        <source>Für mich reparieren</source>
        <translation>自動で修復</translation>
    </message>
    <message>
        <source>Xcode</source>
        <translation>Xcode</translation>
    </message>
    <message>
        <source>Xcode-Komponenten</source>
        <translation>Xcodeコンポーネント</translation>
    </message>
    <message>
        <source>Claude Code</source>
        <translation>Claude Code</translation>
    </message>
    <message>
        <source>Bei Claude angemeldet</source>
        <translation>Claudeにサインイン済み</translation>
    </message>
    <message>
        <source>Codex (optional)</source>
        <translation>Codex（オプション）</translation>
    </message>
    <message>
        <source>Wartet auf Xcode.</source>
        <translation>Xcodeを待っています。</translation>
    </message>
    <message>
        <source>Wartet auf Claude Code.</source>
        <translation>Claude Codeを待っています。</translation>
    </message>
    <message>
        <source>Xcode ist installiert, aber nicht ausgewählt.</source>
        <translation>Xcodeはインストールされていますが、選択されていません。</translation>
    </message>
    <message>
        <source>Xcode fehlt. Es ist kostenlos im Mac App Store (ca. 10 GB, dauert etwas).</source>
        <translation>Xcodeがありません。Mac App Storeから無料で入手できます（約10GB、少し時間がかかります）。</translation>
    </message>
    <message>
        <source>Im App Store öffnen</source>
        <translation>App Storeで開く</translation>
    </message>
    <message>
        <source>Die Xcode-Lizenz muss einmal bestätigt werden. Dafür fragt der Mac nach deinem Passwort.</source>
        <translation>Xcodeのライセンスに一度同意する必要があります。そのためにMacがパスワードを求めます。</translation>
    </message>
    <message>
        <source>Xcode braucht noch ein paar Zusatzteile. Der Mac fragt nach deinem Passwort.</source>
        <translation>Xcodeにはいくつか追加のコンポーネントが必要です。Macがパスワードを求めます。</translation>
    </message>
    <message>
        <source>Bereit</source>
        <translation>準備完了</translation>
    </message>
    <message>
        <source>Der iOS-Simulator fehlt (ca. 8 GB Download).</source>
        <translation>iOSシミュレータがありません（約8GBのダウンロード）。</translation>
    </message>
    <message>
        <source>Herunterladen</source>
        <translation>ダウンロード</translation>
    </message>
    <message>
        <source>Kein iPhone-Simulator angelegt.</source>
        <translation>iPhoneシミュレータが作成されていません。</translation>
    </message>
    <message>
        <source>Simulator anlegen</source>
        <translation>シミュレータを作成</translation>
    </message>
    <message>
        <source>Claude Code ist das Programm, das deine App baut. Es wird mit dem offiziellen Installer von Anthropic installiert.</source>
        <translation>Claude Codeは、あなたのアプリを作るプログラムです。Anthropicの公式インストーラでインストールします。</translation>
    </message>
    <message>
        <source>Installieren</source>
        <translation>インストール</translation>
    </message>
    <message>
        <source>Melde dich in Claude Code mit deinem Claude-Abo an. Das passiert im Browser bei Anthropic, Kestrova sieht dein Passwort nie. Drück im Terminal Return.</source>
        <translation>ClaudeのサブスクリプションでClaude Codeにサインインしてください。サインインはブラウザ上でAnthropicのページで行われ、Kestrovaがパスワードを見ることはありません。ターミナルでreturnキーを押してください。</translation>
    </message>
    <message>
        <source>Anmelden</source>
        <translation>サインイン</translation>
    </message>
    <message>
        <source>Kommt bald als zweite Wahl neben Claude.</source>
        <translation>Claudeに次ぐ2つ目の選択肢として近日対応予定です。</translation>
    </message>
    <message>
        <source>Erneut prüfen</source>
        <translation>再確認</translation>
    </message>
    <message>
        <source>Deine App wird von Claude Code gebaut und über dein eigenes Claude-Abo abgerechnet. Kestrova berechnet dafür nichts extra und sieht deine Zugangsdaten nie.</source>
        <translation>アプリはClaude Codeが作り、料金はあなた自身のClaudeサブスクリプションに含まれます。Kestrovaが追加料金を請求することはなく、ログイン情報を見ることもありません。</translation>
    </message>
    <message>
        <source>Alles bereit. Leg links eine neue App an.</source>
        <translation>準備ができました。左側で新しいアプリを作成しましょう。</translation>
    </message>
    <message>
        <source>Damit Kestrova Apps bauen kann, braucht dein Mac ein paar Dinge. Ich prüfe sie und repariere, was geht.</source>
        <translation>Kestrovaでアプリを作るには、Macにいくつか必要なものがあります。確認して、直せるものは直します。</translation>
    </message>
    <message>
        <source>Kein iPhone-Simulator gefunden. Schau im Bereich „Einrichten“.</source>
        <translation>iPhoneシミュレータが見つかりません。「セットアップ」を確認してください。</translation>
    </message>
    <message>
        <source>Starte %1 …</source>
        <translation>%1を起動中 …</translation>
    </message>
    <message>
        <source>Installieren im Simulator ging nicht:
%1</source>
        <translation>シミュレータにインストールできませんでした：
%1</translation>
    </message>
    <message>
        <source>Die App ist direkt nach dem Start abgestürzt.</source>
        <translation>アプリが起動直後にクラッシュしました。</translation>
    </message>
    <message>
        <source>Bilder (%1)</source>
        <translation>画像 (%1)</translation>
    </message>
    <message>
        <source>Ab in den App Store</source>
        <translation>App Storeに公開</translation>
    </message>
    <message>
        <source>Wähle ein Bild für dein App-Icon</source>
        <translation>アプリアイコンにする画像を選択</translation>
    </message>
    <message>
        <source>Hochgeladen. In etwa 15–30 Minuten erscheint der Build in App Store Connect.</source>
        <translation>アップロードしました。15〜30分ほどでApp Store Connectにビルドが表示されます。</translation>
    </message>
    <message>
        <source>Name und App-ID</source>
        <translation>名前とアプリID</translation>
    </message>
    <message>
        <source>App-Icon</source>
        <translation>アプリアイコン</translation>
    </message>
    <message>
        <source>Screenshots</source>
        <translation>スクリーンショット</translation>
    </message>
    <message>
        <source>Texte für den App Store</source>
        <translation>App Store用のテキスト</translation>
    </message>
    <message>
        <source>Hochladen</source>
        <translation>アップロード</translation>
    </message>
    <message>
        <source>Zur Prüfung einreichen</source>
        <translation>審査へ提出</translation>
    </message>
    <message>
        <source>Ich bereite alles vor, was Apple sehen möchte. Zum Hochladen brauchst du eine Mitgliedschaft im Apple Developer Program (99 € im Jahr).</source>
        <translation>Appleが求めるものはすべてこちらで準備します。アップロードするには、Apple Developer Programのメンバーシップ（年額99米ドル）が必要です。</translation>
    </message>
    <message>
        <source>Stopp</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Fertig</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>Arbeite …</source>
        <translation>作業中 …</translation>
    </message>
    <message>
        <source>de.deinname.app</source>
        <translation>com.yourname.app</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>適用</translation>
    </message>
    <message>
        <source>Nur Buchstaben, Ziffern, Bindestriche und mindestens zwei Punkte.</source>
        <translation>使えるのは英字、数字、ハイフンだけで、ピリオドが2つ以上必要です。</translation>
    </message>
    <message>
        <source>Jede App braucht eine eindeutige Kennung, meist deine Webadresse rückwärts, z. B. de.deinname.%1. Sie lässt sich nach dem ersten Hochladen nicht mehr ändern.</source>
        <translation>アプリにはそれぞれ固有のIDが必要です。通常はWebアドレスを逆にしたもので、例えばcom.yourname.%1のようになります。最初のアップロード後は変更できません。</translation>
    </message>
    <message>
        <source>Eigenes Bild wählen …</source>
        <translation>自分の画像を選択 …</translation>
    </message>
    <message>
        <source>oder hierher ziehen</source>
        <translation>またはここにドラッグ</translation>
    </message>
    <message>
        <source>Wünsche, z. B. „wärmer, mit einem Schlüssel“ (optional)</source>
        <translation>要望（任意）例：「もっと温かみのある感じで、鍵を入れて」</translation>
    </message>
    <message>
        <source>Ein eigenes Bild wird quadratisch zugeschnitten. Am besten wirkt ein einfaches Motiv ohne Text, die Ecken rundet das iPhone selbst ab.</source>
        <translation>自分の画像は正方形に切り抜かれます。文字のないシンプルなモチーフがいちばん映えます。角はiPhoneが自動で丸くします。</translation>
    </message>
    <message>
        <source>Neu gestalten lassen</source>
        <translation>デザインし直す</translation>
    </message>
    <message>
        <source>Gestalten lassen</source>
        <translation>自動でデザイン</translation>
    </message>
    <message>
        <source>Bild hierher ziehen</source>
        <translation>画像をここにドラッグ</translation>
    </message>
    <message>
        <source>In App Store Connect bei deiner App: Build auswählen, Screenshots und Texte einfügen, Datenschutz-Angaben ausfüllen, dann „Zur Prüfung einreichen“. Apple prüft meist innerhalb von 1–2 Tagen.</source>
        <translation>App Store Connectのあなたのアプリで、ビルドを選択し、スクリーンショットとテキストを入れ、プライバシーに関する情報を入力してから「審査へ提出」します。Appleの審査はたいてい1〜2日以内に終わります。</translation>
    </message>
    <message>
        <source>Hinweise für die Prüfung kopieren</source>
        <translation>審査用メモをコピー</translation>
    </message>
    <message>
        <source>Ich zeige die wichtigsten Bildschirme mit Beispielinhalten und fotografiere sie auf dem größten iPhone, in jeder Sprache deiner App.</source>
        <translation>主な画面をサンプルの内容で表示し、いちばん大きいiPhoneで、アプリの言語ごとに撮影します。</translation>
    </message>
    <message>
        <source>Screenshots erstellen</source>
        <translation>スクリーンショットを作成</translation>
    </message>
    <message>
        <source>Neu erstellen</source>
        <translation>作成し直す</translation>
    </message>
    <message>
        <source>Apple verlangt einen Link zu einer Datenschutzerklärung. Ich habe eine geschrieben (privacy.html). Ersetze darin CONTACT_EMAIL und stell sie auf eine Webseite, z. B. deine eigene.</source>
        <translation>Appleはプライバシーポリシーへのリンクを求めています。プライバシーポリシーを用意しました（privacy.html）。その中のCONTACT_EMAILを書き換えて、自分のサイトなどのWebページに公開してください。</translation>
    </message>
    <message>
        <source>Texte schreiben</source>
        <translation>テキストを作成</translation>
    </message>
    <message>
        <source>Neu schreiben</source>
        <translation>書き直す</translation>
    </message>
    <message>
        <source>Beim ersten Mal legst du die App einmal in App Store Connect an („Neue App“). Diese Angaben brauchst du dort:</source>
        <translation>初回だけ、App Store Connectでアプリを一度作成します（「新規App」）。そこで必要な情報は次のとおりです：</translation>
    </message>
    <message>
        <source>Bundle-ID</source>
        <translation>バンドルID</translation>
    </message>
    <message>
        <source>SKU</source>
        <translation>SKU</translation>
    </message>
    <message>
        <source>App Store Connect öffnen</source>
        <translation>App Store Connectを開く</translation>
    </message>
    <message>
        <source>Neue Version hochladen</source>
        <translation>新しいバージョンをアップロード</translation>
    </message>
    <message>
        <source>Zuletzt hochgeladen: %1</source>
        <translation>最終アップロード：%1</translation>
    </message>
    <message>
        <source>Was soll deine App können?</source>
        <translation>どんなアプリにしますか？</translation>
    </message>
    <message>
        <source>Beschreib deine Idee in ein paar Sätzen: Für wen ist sie, welches Problem löst sie, was soll man darin tun können? Ich baue eine erste Version, starte sie im Simulator und schaue sie mir selbst an.</source>
        <translation>アイデアを数文で説明してください。誰のためのアプリか、どんな問題を解決するのか、何ができるとよいか。最初のバージョンを作ってシミュレータで起動し、自分で確認します。</translation>
    </message>
    <message>
        <source>Im Simulator ausprobieren</source>
        <translation>シミュレータで試す</translation>
    </message>
    <message>
        <source>Startet die neueste Version im iPhone-Simulator auf deinem Mac</source>
        <translation>Mac上のiPhoneシミュレータで最新バージョンを起動します</translation>
    </message>
    <message>
        <source>Installiert die neueste Version auf deinem angeschlossenen iPhone</source>
        <translation>接続しているiPhoneに最新バージョンをインストールします</translation>
    </message>
    <message>
        <source>App Store …</source>
        <translation>App Store …</translation>
    </message>
    <message>
        <source>Icon, Screenshots, Texte und Hochladen</source>
        <translation>アイコン、スクリーンショット、テキスト、アップロード</translation>
    </message>
    <message>
        <source>Beschreib deine App oder was sich ändern soll …</source>
        <translation>アプリの説明や、変えたいところを書いてください …</translation>
    </message>
    <message>
        <source>Modell</source>
        <translation>モデル</translation>
    </message>
    <message>
        <source>Welches Claude-Modell deine App baut</source>
        <translation>アプリを作るClaudeのモデル</translation>
    </message>
    <message>
        <source>Auf „%1“ testen</source>
        <translation>「%1」でテスト</translation>
    </message>
    <message>
        <source>Ablage</source>
        <translation>ファイル</translation>
    </message>
    <message>
        <source>Neues Fenster</source>
        <translation>新規ウインドウ</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Das Terminal ist in einem anderen Fenster geöffnet.</source>
        <translation>ターミナルは別のウインドウで開いています。</translation>
    </message>
    <message>
        <source>Hierher holen</source>
        <translation>ここに表示</translation>
    </message>
    <message>
        <source>Dein Claude-Kontingent für diese Woche ist aufgebraucht. Ab %1 geht es hier weiter.</source>
        <translation>今週のClaudeの利用上限に達しました。%1から再開できます。</translation>
    </message>
    <message>
        <source>Auf dem Datenträger ist kein Platz mehr.</source>
        <translation>ディスクの空き容量がありません。</translation>
    </message>
    <message>
        <source>Die Datei wäre größer, als es hier erlaubt ist.</source>
        <translation>ファイルがここで許可されている大きさを超えてしまいます。</translation>
    </message>
    <message>
        <source>Der Datenträger ist schreibgeschützt.</source>
        <translation>ディスクは書き込み禁止です。</translation>
    </message>
    <message>
        <source>Kestrova darf hier nicht schreiben.</source>
        <translation>Kestrova にはここに書き込む権限がありません。</translation>
    </message>
    <message>
        <source>Darstellung</source>
        <translation>表示</translation>
    </message>
    <message>
        <source>Seitenleiste</source>
        <translation>サイドバー</translation>
    </message>
    <message>
        <source>Zwischen Terminal und Bildschirm wechseln</source>
        <translation>ターミナルと画面を切り替える</translation>
    </message>
    <message>
        <source>Schritte</source>
        <translation>手順</translation>
    </message>
    <message>
        <source>App-ID</source>
        <translation>アプリID</translation>
    </message>
    <message>
        <source>%1 kopieren</source>
        <translation>%1をコピー</translation>
    </message>
    <message>
        <source>Wünsche für das App-Icon</source>
        <translation>アプリアイコンへの希望</translation>
    </message>
    <message>
        <source>Screenshots auf %1</source>
        <translation>%1のスクリーンショット</translation>
    </message>
    <message>
        <source>Du</source>
        <translation>あなた</translation>
    </message>
    <message>
        <source>Statusmeldung</source>
        <translation>ステータスメッセージ</translation>
    </message>
    <message>
        <source>Fehlermeldung</source>
        <translation>エラーメッセージ</translation>
    </message>
    <message>
        <source>Chatverlauf</source>
        <translation>チャット履歴</translation>
    </message>
    <message>
        <source>Nachricht an Kestrova</source>
        <translation>Kestrova へのメッセージ</translation>
    </message>
    <message>
        <source>Senden</source>
        <translation>送信</translation>
    </message>
    <message>
        <source>Der Verlauf konnte nicht gespeichert werden: %1</source>
        <translation>履歴を保存できませんでした: %1</translation>
    </message>
    <message>
        <source>Kestrova arbeitet …</source>
        <translation>Kestrovaが作業中 …</translation>
    </message>
    <message>
        <source>Kestrova ist fertig.</source>
        <translation>Kestrovaの作業が終わりました。</translation>
    </message>
    <message>
        <source>Schritt %1: erledigt</source>
        <translation>ステップ %1: 完了</translation>
    </message>
    <message>
        <source>Schritt %1: offen</source>
        <translation>ステップ %1: 未完了</translation>
    </message>
    <message>
        <source>„%1“ ist ein Verweis auf einen anderen Ort. Damit nichts außerhalb des Projekts verändert wird, schreibt Kestrova dort nichts hinein.</source>
        <translation>「%1」は別の場所へのリンクです。プロジェクトの外のものを変更しないよう、Kestrovaはそこに何も書き込みません。</translation>
    </message>
    <message>
        <source>„%1“ ließ sich nicht löschen: %2</source>
        <translation>「%1」を削除できませんでした：%2</translation>
    </message>
    <message>
        <source>Der Ordner „%1“ ließ sich nicht anlegen: %2</source>
        <translation>フォルダ「%1」を作成できませんでした：%2</translation>
    </message>
    <message>
        <source>„%1“ liegt nicht im Projektordner.</source>
        <translation>「%1」はプロジェクトフォルダ内にありません。</translation>
    </message>
    <message>
        <source>Die Update-Information ist nicht gültig signiert.</source>
        <translation>アップデート情報に有効な署名がありません。</translation>
    </message>
</context>
</TS>
