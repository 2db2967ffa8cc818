<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de_DE">
<context>
    <name>Kestrova</name>
    <message>
        <source>angemeldet</source>
        <translation>signed in</translation>
    </message>
    <message>
        <source>nicht angemeldet</source>
        <translation>not signed in</translation>
    </message>
    <message>
        <source>Nicht angemeldet</source>
        <translation>Not signed in</translation>
    </message>
    <message>
        <source> (API-Schlüssel)</source>
        <translation> (API key)</translation>
    </message>
    <message>
        <source>Angemeldet als %1%2</source>
        <translation>Signed in as %1%2</translation>
    </message>
    <message>
        <source>Sonnet · schnell &amp; gut</source>
        <translation>Sonnet · fast &amp; good</translation>
    </message>
    <message>
        <source>Opus · am stärksten</source>
        <translation>Opus · most capable</translation>
    </message>
    <message>
        <source>Haiku · am sparsamsten</source>
        <translation>Haiku · most economical</translation>
    </message>
    <message>
        <source>Claude Code ist nicht installiert. Schau im Bereich „Einrichten“.</source>
        <translation>Claude Code isn’t installed. Have a look in “Setup”.</translation>
    </message>
    <message>
        <source>Claude Code konnte nicht starten: %1</source>
        <translation>Claude Code couldn’t start: %1</translation>
    </message>
    <message>
        <source>Claude Code wurde beendet (Code %1).</source>
        <translation>Claude Code stopped (code %1).</translation>
    </message>
    <message>
        <source>nicht installiert</source>
        <translation>not installed</translation>
    </message>
    <message>
        <source>Schreibe %1</source>
        <translation>Writing %1</translation>
    </message>
    <message>
        <source>Ändere %1</source>
        <translation>Changing %1</translation>
    </message>
    <message>
        <source>Schaue mir den Screenshot an</source>
        <translation>Looking at the screenshot</translation>
    </message>
    <message>
        <source>Lese %1</source>
        <translation>Reading %1</translation>
    </message>
    <message>
        <source>Sehe mich im Projekt um</source>
        <translation>Looking around the project</translation>
    </message>
    <message>
        <source>Prüfe, ob alles kompiliert</source>
        <translation>Checking that everything compiles</translation>
    </message>
    <message>
        <source>Führe einen Befehl aus</source>
        <translation>Running a command</translation>
    </message>
    <message>
        <source>Plane die nächsten Schritte</source>
        <translation>Planning the next steps</translation>
    </message>
    <message>
        <source>Schaue mir das Ergebnis an …</source>
        <translation>Looking at the result …</translation>
    </message>
    <message>
        <source>Ich bekomme die App gerade nicht fehlerfrei gebaut. Beschreib mir am besten noch einmal, was du möchtest.</source>
        <translation>I can’t get the app to build without errors right now. Please describe once more what you’d like.</translation>
    </message>
    <message>
        <source>Behebe einen Fehler …</source>
        <translation>Fixing an error …</translation>
    </message>
    <message>
        <source>Denke nach …</source>
        <translation>Thinking …</translation>
    </message>
    <message>
        <source>Ich habe mir das Ergebnis angesehen. Sieht gut aus.</source>
        <translation>I’ve looked at the result. Looks good.</translation>
    </message>
    <message>
        <source>Ich habe noch etwas nachgebessert.</source>
        <translation>I’ve made a few more improvements.</translation>
    </message>
    <message>
        <source>Neue Version ist fertig.</source>
        <translation>New version is ready.</translation>
    </message>
    <message>
        <source>Claude Code ist nicht angemeldet. Geh auf „Einrichten“ und tippe bei „Bei Claude angemeldet“ auf „Anmelden“.</source>
        <translation>Claude Code isn’t signed in. Go to “Setup” and click “Sign In” next to “Signed in to Claude”.</translation>
    </message>
    <message>
        <source>Deine Claude-Sitzung ist gerade aufgebraucht. Ab %1 geht es hier weiter.</source>
        <translation>Your Claude session is used up for now. You can continue here from %1.</translation>
    </message>
    <message>
        <source>Dein Claude-Kontingent ist gerade aufgebraucht. Es füllt sich nach einiger Zeit wieder auf. Danach geht es hier weiter.</source>
        <translation>You’ve reached your Claude usage limit for now. It resets after a while. Then you can continue here.</translation>
    </message>
    <message>
        <source>Da ist etwas schiefgegangen: %1</source>
        <translation>Something went wrong: %1</translation>
    </message>
    <message>
        <source>Deine aktuelle Claude-Sitzung ist fast aufgebraucht: noch %1 frei, wieder voll ab %2.</source>
        <translation>Your current Claude session is almost used up: %1 left, full again from %2.</translation>
    </message>
    <message>
        <source>Die App lässt sich gerade nicht bauen. Schreib mir kurz, was du zuletzt geändert haben wolltest, dann repariere ich es.</source>
        <translation>The app won’t build right now. Tell me briefly what you last wanted to change, and I’ll fix it.</translation>
    </message>
    <message>
        <source>Die App läuft jetzt auf %1.</source>
        <translation>The app is now running on %1.</translation>
    </message>
    <message>
        <source>Nach Updates suchen …</source>
        <translation>Check for Updates …</translation>
    </message>
    <message>
        <source>Kestrova</source>
        <translation>Kestrova</translation>
    </message>
    <message>
        <source>Über Kestrova</source>
        <translation>About Kestrova</translation>
    </message>
    <message>
        <source>Einstellungen …</source>
        <translation>Settings …</translation>
    </message>
    <message>
        <source>Kestrova beenden</source>
        <translation>Quit Kestrova</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Wie am Mac</source>
        <translation>Same as the Mac</translation>
    </message>
    <message>
        <source>Kestrova startet kurz neu, um die Sprache zu wechseln.</source>
        <translation>Kestrova will restart briefly to switch the language.</translation>
    </message>
    <message>
        <source>Neu starten</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Einrichten</source>
        <translation>Setup</translation>
    </message>
    <message>
        <source>Meine Apps</source>
        <translation>My Apps</translation>
    </message>
    <message>
        <source>Neue App</source>
        <translation>New App</translation>
    </message>
    <message>
        <source>Seitenleiste ein- oder ausblenden</source>
        <translation>Show or hide the sidebar</translation>
    </message>
    <message>
        <source>Terminal</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>Terminal ein- oder ausblenden</source>
        <translation>Show or hide the Terminal</translation>
    </message>
    <message>
        <source>Wie soll deine App heißen?</source>
        <translation>What should your app be called?</translation>
    </message>
    <message>
        <source>Ein kurzer Arbeitstitel reicht.</source>
        <translation>A short working title is enough.</translation>
    </message>
    <message>
        <source>z. B. Gießplan</source>
        <translation>e.g. Watering Plan</translation>
    </message>
    <message>
        <source>Erstellen</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>Im Finder zeigen</source>
        <translation>Show in Finder</translation>
    </message>
    <message>
        <source>In Xcode öffnen</source>
        <translation>Open in Xcode</translation>
    </message>
    <message>
        <source>In den Papierkorb</source>
        <translation>Move to Trash</translation>
    </message>
    <message>
        <source>Dieses Bild kann ich nicht öffnen. Probier ein PNG oder JPG.</source>
        <translation>I can’t open this image. Try a PNG or JPG.</translation>
    </message>
    <message>
        <source>Das Bild ist zu klein. Es sollte mindestens 1024 × 1024 Pixel haben.</source>
        <translation>The image is too small. It should be at least 1024 × 1024 pixels.</translation>
    </message>
    <message>
        <source>Übernommen. Das Bild ist kleiner als 1024 Pixel und wirkt im App Store vielleicht etwas unscharf.</source>
        <translation>Done. The image is smaller than 1024 pixels and may look a little blurry in the App Store.</translation>
    </message>
    <message>
        <source>Das Icon ist nicht entstanden. Versuch es bitte noch einmal.</source>
        <translation>The icon wasn’t created. Please try again.</translation>
    </message>
    <message>
        <source>Die App-ID ließ sich nicht speichern, weil das Xcode-Projekt der App nicht geändert werden kann.</source>
        <translation>The App ID couldn’t be saved because the app’s Xcode project can’t be changed.</translation>
    </message>
    <message>
        <source>App Store Connect kennt deine App noch nicht. Leg sie dort einmal an (die Werte stehen unten bei Schritt 5) und tippe dann noch einmal auf „Hochladen“.</source>
        <translation>App Store Connect doesn’t know your app yet. Create it there once (the values are below in step 5), then click “Upload” again.</translation>
    </message>
    <message>
        <source>Apple möchte, dass du neue Vertragsbedingungen bestätigst. Melde dich bei developer.apple.com an, bestätige sie und versuch es noch einmal.</source>
        <translation>Apple wants you to accept new agreement terms. Sign in at developer.apple.com, accept them and try again.</translation>
    </message>
    <message>
        <source>Zum Hochladen brauchst du eine Mitgliedschaft im Apple Developer Program (99 € im Jahr). Mit einem kostenlosen Account kannst du nur auf deinem iPhone testen.</source>
        <translation>To upload, you need a membership in the Apple Developer Program ($99 a year). With a free account you can only test on your own iPhone.</translation>
    </message>
    <message>
        <source>Xcode konnte die App nicht signieren. Öffne Xcode › Einstellungen › Accounts und prüfe, ob deine Apple-ID dort angemeldet ist.</source>
        <translation>Xcode couldn’t sign the app. Open Xcode › Settings › Accounts and check that your Apple ID is signed in there.</translation>
    </message>
    <message>
        <source>Diese Version wurde schon hochgeladen. Probier es einfach noch einmal, die Build-Nummer wird automatisch erhöht.</source>
        <translation>This version has already been uploaded. Just try again; the build number goes up automatically.</translation>
    </message>
    <message>
        <source>Das Hochladen hat nicht geklappt:
%1</source>
        <translation>The upload didn’t work:
%1</translation>
    </message>
    <message>
        <source>Damit deine App aufs iPhone darf, muss Xcode sie mit deiner Apple-ID signieren. Öffne einmal Xcode › Einstellungen › Accounts und füge dort deine Apple-ID hinzu. Ein kostenloser Account reicht zum Testen.</source>
        <translation>To put your app on the iPhone, Xcode has to sign it with your Apple ID. Open Xcode › Settings › Accounts once and add your Apple ID there. A free account is enough for testing.</translation>
    </message>
    <message>
        <source>Baue die App-Store-Version …</source>
        <translation>Building the App Store version …</translation>
    </message>
    <message>
        <source>Lade zu App Store Connect hoch …</source>
        <translation>Uploading to App Store Connect …</translation>
    </message>
    <message>
        <source>Ich finde keine Liste der Screenshot-Bildschirme. Tippe noch einmal auf „Screenshots erstellen“.</source>
        <translation>I can’t find the list of screens for the screenshots. Click “Create Screenshots” again.</translation>
    </message>
    <message>
        <source>Kein großer iPhone-Simulator verfügbar. Schau im Bereich „Einrichten“.</source>
        <translation>No large iPhone simulator available. Have a look in “Setup”.</translation>
    </message>
    <message>
        <source>Baue die App …</source>
        <translation>Building the app …</translation>
    </message>
    <message>
        <source>Die App lässt sich gerade nicht bauen. Schreib mir im Chat, was zuletzt geändert wurde.</source>
        <translation>The app won’t build right now. Tell me in the chat what was changed last.</translation>
    </message>
    <message>
        <source>Starte den Simulator …</source>
        <translation>Starting the Simulator …</translation>
    </message>
    <message>
        <source>Screenshot %1 (%2) …</source>
        <translation>Screenshot %1 (%2) …</translation>
    </message>
    <message>
        <source>Die App ließ sich nicht starten:
%1</source>
        <translation>The app wouldn’t start:
%1</translation>
    </message>
    <message>
        <source>Screenshot ging nicht:
%1</source>
        <translation>The screenshot didn’t work:
%1</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Untertitel</source>
        <translation>Subtitle</translation>
    </message>
    <message>
        <source>Werbetext</source>
        <translation>Promotional Text</translation>
    </message>
    <message>
        <source>Beschreibung</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Schlüsselwörter</source>
        <translation>Keywords</translation>
    </message>
    <message>
        <source>%1 genutzt</source>
        <translation>%1 used</translation>
    </message>
    <message>
        <source>Wieder frei ab %1</source>
        <translation>Available again from %1</translation>
    </message>
    <message>
        <source>Wie viel deiner aktuellen Claude-Sitzung schon genutzt ist</source>
        <translation>How much of your current Claude session is already used</translation>
    </message>
    <message>
        <source>Kontingent</source>
        <translation>Usage</translation>
    </message>
    <message>
        <source>Sitzung: %1 genutzt</source>
        <translation>Session: %1 used</translation>
    </message>
    <message>
        <source>Dein Claude-Kontingent</source>
        <translation>Your Claude Usage</translation>
    </message>
    <message>
        <source>Aktuelle Sitzung</source>
        <translation>Current Session</translation>
    </message>
    <message>
        <source>Diese Woche</source>
        <translation>This Week</translation>
    </message>
    <message>
        <source>Gerade aufgebraucht. Es geht weiter, sobald es sich erneuert.</source>
        <translation>Used up for now. You can continue as soon as it renews.</translation>
    </message>
    <message>
        <source>Stand: %1</source>
        <translation>As of %1</translation>
    </message>
    <message>
        <source>Aktualisieren</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Entsperre bitte %1 und versuch es noch einmal.</source>
        <translation>Please unlock %1 and try again.</translation>
    </message>
    <message>
        <source>Auf %1 ist der Entwicklermodus noch aus. Schalte ihn ein unter Einstellungen › Datenschutz &amp; Sicherheit › Entwicklermodus.</source>
        <translation>Developer Mode is still off on %1. Turn it on in Settings › Privacy &amp; Security › Developer Mode.</translation>
    </message>
    <message>
        <source>Fast geschafft: Erlaube auf %1 einmal Apps von dir. Einstellungen › Allgemein › VPN &amp; Geräteverwaltung › deine Apple-ID › Vertrauen. Danach noch einmal tippen.</source>
        <translation>Almost there: allow your own apps on %1 once. Settings › General › VPN &amp; Device Management › your Apple ID › Trust. Then try again.</translation>
    </message>
    <message>
        <source>%1 vertraut diesem Mac noch nicht. Entsperre das iPhone und tippe auf „Vertrauen“.</source>
        <translation>%1 doesn’t trust this Mac yet. Unlock the iPhone and tap “Trust”.</translation>
    </message>
    <message>
        <source>Auf dem iPhone hat es nicht geklappt:
%1</source>
        <translation>It didn’t work on the iPhone:
%1</translation>
    </message>
    <message>
        <source>Auf %1 ist der Entwicklermodus noch aus. Schalte ihn ein unter Einstellungen › Datenschutz &amp; Sicherheit › Entwicklermodus. Das iPhone startet dann einmal neu.</source>
        <translation>Developer Mode is still off on %1. Turn it on in Settings › Privacy &amp; Security › Developer Mode. The iPhone will then restart once.</translation>
    </message>
    <message>
        <source>Baue die App für %1 …</source>
        <translation>Building the app for %1 …</translation>
    </message>
    <message>
        <source>Installiere auf %1 …</source>
        <translation>Installing on %1 …</translation>
    </message>
    <message>
        <source>Starte die App auf %1 …</source>
        <translation>Starting the app on %1 …</translation>
    </message>
    <message>
        <source>Der Update-Server ist gerade nicht erreichbar. Versuch es später noch einmal.</source>
        <translation>The update server can’t be reached right now. Try again later.</translation>
    </message>
    <message>
        <source>Die Antwort des Update-Servers ist unlesbar.</source>
        <translation>The update server’s reply can’t be read.</translation>
    </message>
    <message>
        <source>Nach Updates suchen</source>
        <translation>Check for Updates</translation>
    </message>
    <message>
        <source>Kestrova %1 ist verfügbar. Du hast Version %2.</source>
        <translation>Kestrova %1 is available. You have version %2.</translation>
    </message>
    <message>
        <source>Zur Download-Seite</source>
        <translation>Go to Download Page</translation>
    </message>
    <message>
        <source>Kestrova ist auf dem neuesten Stand (Version %1).</source>
        <translation>Kestrova is up to date (version %1).</translation>
    </message>
    <message>
        <source>Die Suche nach Updates hat nicht geklappt.</source>
        <translation>Checking for updates didn’t work.</translation>
    </message>
    <message>
        <source>Der Prozess wurde durch Signal %1 beendet.</source>
        <translation>The process was ended by signal %1.</translation>
    </message>
    <message>
        <source>Der Prozess wurde beendet (Status %1).</source>
        <translation>The process ended (status %1).</translation>
    </message>
    <message>
        <source>Das Terminal konnte „%1“ nicht starten: %2</source>
        <translation>The Terminal couldn’t start “%1”: %2</translation>
    </message>
    <message>
        <source>Kopieren</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Einfügen</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Alles auswählen</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Für mich reparieren</source>
        <translation>Fix It for Me</translation>
    </message>
    <message>
        <source>Xcode</source>
        <translation>Xcode</translation>
    </message>
    <message>
        <source>Xcode-Komponenten</source>
        <translation>Xcode Components</translation>
    </message>
    <message>
        <source>Claude Code</source>
        <translation>Claude Code</translation>
    </message>
    <message>
        <source>Bei Claude angemeldet</source>
        <translation>Signed in to Claude</translation>
    </message>
    <message>
        <source>Codex (optional)</source>
        <translation>Codex (optional)</translation>
    </message>
    <message>
        <source>Wartet auf Xcode.</source>
        <translation>Waiting for Xcode.</translation>
    </message>
    <message>
        <source>Wartet auf Claude Code.</source>
        <translation>Waiting for Claude Code.</translation>
    </message>
    <message>
        <source>Xcode ist installiert, aber nicht ausgewählt.</source>
        <translation>Xcode is installed but not selected.</translation>
    </message>
    <message>
        <source>Xcode fehlt. Es ist kostenlos im Mac App Store (ca. 10 GB, dauert etwas).</source>
        <translation>Xcode is missing. It’s free in the Mac App Store (about 10 GB, takes a while).</translation>
    </message>
    <message>
        <source>Im App Store öffnen</source>
        <translation>Open in App Store</translation>
    </message>
    <message>
        <source>Die Xcode-Lizenz muss einmal bestätigt werden. Dafür fragt der Mac nach deinem Passwort.</source>
        <translation>The Xcode license needs to be accepted once. For that, your Mac will ask for your password.</translation>
    </message>
    <message>
        <source>Xcode braucht noch ein paar Zusatzteile. Der Mac fragt nach deinem Passwort.</source>
        <translation>Xcode still needs a few extra components. Your Mac will ask for your password.</translation>
    </message>
    <message>
        <source>Bereit</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>Der iOS-Simulator fehlt (ca. 8 GB Download).</source>
        <translation>The iOS simulator is missing (about 8 GB download).</translation>
    </message>
    <message>
        <source>Herunterladen</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Kein iPhone-Simulator angelegt.</source>
        <translation>No iPhone simulator set up.</translation>
    </message>
    <message>
        <source>Simulator anlegen</source>
        <translation>Create Simulator</translation>
    </message>
    <message>
        <source>Claude Code ist das Programm, das deine App baut. Es wird mit dem offiziellen Installer von Anthropic installiert.</source>
        <translation>Claude Code is the program that builds your app. It’s installed with Anthropic’s official installer.</translation>
    </message>
    <message>
        <source>Installieren</source>
        <translation>Install</translation>
    </message>
    <message>
        <source>Melde dich in Claude Code mit deinem Claude-Abo an. Das passiert im Browser bei Anthropic, Kestrova sieht dein Passwort nie. Drück im Terminal Return.</source>
        <translation>Sign in to Claude Code with your Claude subscription. This happens in your browser at Anthropic; Kestrova never sees your password. Press Return in the Terminal.</translation>
    </message>
    <message>
        <source>Anmelden</source>
        <translation>Sign In</translation>
    </message>
    <message>
        <source>Kommt bald als zweite Wahl neben Claude.</source>
        <translation>Coming soon as a second choice alongside Claude.</translation>
    </message>
    <message>
        <source>Erneut prüfen</source>
        <translation>Check Again</translation>
    </message>
    <message>
        <source>Deine App wird von Claude Code gebaut und über dein eigenes Claude-Abo abgerechnet. Kestrova berechnet dafür nichts extra und sieht deine Zugangsdaten nie.</source>
        <translation>Your app is built by Claude Code and billed through your own Claude subscription. Kestrova charges nothing extra for it and never sees your login details.</translation>
    </message>
    <message>
        <source>Alles bereit. Leg links eine neue App an.</source>
        <translation>All set. Create a new app on the left.</translation>
    </message>
    <message>
        <source>Damit Kestrova Apps bauen kann, braucht dein Mac ein paar Dinge. Ich prüfe sie und repariere, was geht.</source>
        <translation>For Kestrova to build apps, your Mac needs a few things. I’ll check them and fix what I can.</translation>
    </message>
    <message>
        <source>Kein iPhone-Simulator gefunden. Schau im Bereich „Einrichten“.</source>
        <translation>No iPhone simulator found. Have a look in “Setup”.</translation>
    </message>
    <message>
        <source>Starte %1 …</source>
        <translation>Starting %1 …</translation>
    </message>
    <message>
        <source>Installieren im Simulator ging nicht:
%1</source>
        <translation>Installing in the simulator didn’t work:
%1</translation>
    </message>
    <message>
        <source>Die App ist direkt nach dem Start abgestürzt.</source>
        <translation>The app crashed right after starting.</translation>
    </message>
    <message>
        <source>Bilder (%1)</source>
        <translation>Images (%1)</translation>
    </message>
    <message>
        <source>Ab in den App Store</source>
        <translation>Off to the App Store</translation>
    </message>
    <message>
        <source>Wähle ein Bild für dein App-Icon</source>
        <translation>Choose an Image for Your App Icon</translation>
    </message>
    <message>
        <source>Hochgeladen. In etwa 15–30 Minuten erscheint der Build in App Store Connect.</source>
        <translation>Uploaded. The build will appear in App Store Connect in about 15–30 minutes.</translation>
    </message>
    <message>
        <source>Name und App-ID</source>
        <translation>Name and App ID</translation>
    </message>
    <message>
        <source>App-Icon</source>
        <translation>App Icon</translation>
    </message>
    <message>
        <source>Screenshots</source>
        <translation>Screenshots</translation>
    </message>
    <message>
        <source>Texte für den App Store</source>
        <translation>Texts for the App Store</translation>
    </message>
    <message>
        <source>Hochladen</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>Zur Prüfung einreichen</source>
        <translation>Submit for Review</translation>
    </message>
    <message>
        <source>Ich bereite alles vor, was Apple sehen möchte. Zum Hochladen brauchst du eine Mitgliedschaft im Apple Developer Program (99 € im Jahr).</source>
        <translation>I’ll prepare everything Apple wants to see. To upload, you need a membership in the Apple Developer Program ($99 a year).</translation>
    </message>
    <message>
        <source>Stopp</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Fertig</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Arbeite …</source>
        <translation>Working …</translation>
    </message>
    <message>
        <source>de.deinname.app</source>
        <translation>com.yourname.app</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Nur Buchstaben, Ziffern, Bindestriche und mindestens zwei Punkte.</source>
        <translation>Only letters, digits and hyphens, with at least two dots.</translation>
    </message>
    <message>
        <source>Jede App braucht eine eindeutige Kennung, meist deine Webadresse rückwärts, z. B. de.deinname.%1. Sie lässt sich nach dem ersten Hochladen nicht mehr ändern.</source>
        <translation>Every app needs a unique identifier, usually your web address backwards, e.g. com.yourname.%1. It can’t be changed after the first upload.</translation>
    </message>
    <message>
        <source>Eigenes Bild wählen …</source>
        <translation>Choose Your Own Image …</translation>
    </message>
    <message>
        <source>oder hierher ziehen</source>
        <translation>or drag it here</translation>
    </message>
    <message>
        <source>Wünsche, z. B. „wärmer, mit einem Schlüssel“ (optional)</source>
        <translation>Wishes, e.g. “warmer, with a key” (optional)</translation>
    </message>
    <message>
        <source>Ein eigenes Bild wird quadratisch zugeschnitten. Am besten wirkt ein einfaches Motiv ohne Text, die Ecken rundet das iPhone selbst ab.</source>
        <translation>Your own image is cropped to a square. A simple motif without text works best; the iPhone rounds the corners itself.</translation>
    </message>
    <message>
        <source>Neu gestalten lassen</source>
        <translation>Redesign for Me</translation>
    </message>
    <message>
        <source>Gestalten lassen</source>
        <translation>Design for Me</translation>
    </message>
    <message>
        <source>Bild hierher ziehen</source>
        <translation>Drag an image here</translation>
    </message>
    <message>
        <source>In App Store Connect bei deiner App: Build auswählen, Screenshots und Texte einfügen, Datenschutz-Angaben ausfüllen, dann „Zur Prüfung einreichen“. Apple prüft meist innerhalb von 1–2 Tagen.</source>
        <translation>In App Store Connect, in your app: select the build, add the screenshots and texts, fill in the privacy details, then “Submit for Review”. Apple usually reviews within 1–2 days.</translation>
    </message>
    <message>
        <source>Hinweise für die Prüfung kopieren</source>
        <translation>Copy Review Notes</translation>
    </message>
    <message>
        <source>Ich zeige die wichtigsten Bildschirme mit Beispielinhalten und fotografiere sie auf dem größten iPhone, in jeder Sprache deiner App.</source>
        <translation>I’ll show the most important screens with sample content and capture them on the largest iPhone, in every language of your app.</translation>
    </message>
    <message>
        <source>Screenshots erstellen</source>
        <translation>Create Screenshots</translation>
    </message>
    <message>
        <source>Neu erstellen</source>
        <translation>Create Again</translation>
    </message>
    <message>
        <source>Apple verlangt einen Link zu einer Datenschutzerklärung. Ich habe eine geschrieben (privacy.html). Ersetze darin CONTACT_EMAIL und stell sie auf eine Webseite, z. B. deine eigene.</source>
        <translation>Apple requires a link to a privacy policy. I’ve written one (privacy.html). Replace CONTACT_EMAIL in it and put it on a website, e.g. your own.</translation>
    </message>
    <message>
        <source>Texte schreiben</source>
        <translation>Write Texts</translation>
    </message>
    <message>
        <source>Neu schreiben</source>
        <translation>Rewrite</translation>
    </message>
    <message>
        <source>Beim ersten Mal legst du die App einmal in App Store Connect an („Neue App“). Diese Angaben brauchst du dort:</source>
        <translation>The first time, you create the app once in App Store Connect (“New App”). You’ll need these details there:</translation>
    </message>
    <message>
        <source>Bundle-ID</source>
        <translation>Bundle ID</translation>
    </message>
    <message>
        <source>SKU</source>
        <translation>SKU</translation>
    </message>
    <message>
        <source>App Store Connect öffnen</source>
        <translation>Open App Store Connect</translation>
    </message>
    <message>
        <source>Neue Version hochladen</source>
        <translation>Upload New Version</translation>
    </message>
    <message>
        <source>Zuletzt hochgeladen: %1</source>
        <translation>Last uploaded: %1</translation>
    </message>
    <message>
        <source>Was soll deine App können?</source>
        <translation>What should your app do?</translation>
    </message>
    <message>
        <source>Beschreib deine Idee in ein paar Sätzen: Für wen ist sie, welches Problem löst sie, was soll man darin tun können? Ich baue eine erste Version, starte sie im Simulator und schaue sie mir selbst an.</source>
        <translation>Describe your idea in a few sentences: Who is it for, what problem does it solve, what should people be able to do with it? I’ll build a first version, start it in the Simulator and take a look at it myself.</translation>
    </message>
    <message>
        <source>Im Simulator ausprobieren</source>
        <translation>Try in Simulator</translation>
    </message>
    <message>
        <source>Startet die neueste Version im iPhone-Simulator auf deinem Mac</source>
        <translation>Starts the latest version in the iPhone simulator on your Mac</translation>
    </message>
    <message>
        <source>Installiert die neueste Version auf deinem angeschlossenen iPhone</source>
        <translation>Installs the latest version on your connected iPhone</translation>
    </message>
    <message>
        <source>App Store …</source>
        <translation>App Store …</translation>
    </message>
    <message>
        <source>Icon, Screenshots, Texte und Hochladen</source>
        <translation>Icon, screenshots, texts and upload</translation>
    </message>
    <message>
        <source>Beschreib deine App oder was sich ändern soll …</source>
        <translation>Describe your app or what should change …</translation>
    </message>
    <message>
        <source>Modell</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>Welches Claude-Modell deine App baut</source>
        <translation>Which Claude model builds your app</translation>
    </message>
    <message>
        <source>Auf „%1“ testen</source>
        <translation>Test on “%1”</translation>
    </message>
    <message>
        <source>Ablage</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Neues Fenster</source>
        <translation>New Window</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Das Terminal ist in einem anderen Fenster geöffnet.</source>
        <translation>The Terminal is open in another window.</translation>
    </message>
    <message>
        <source>Hierher holen</source>
        <translation>Bring Here</translation>
    </message>
    <message>
        <source>Dein Claude-Kontingent für diese Woche ist aufgebraucht. Ab %1 geht es hier weiter.</source>
        <translation>Your Claude usage for this week is used up. You can continue here from %1.</translation>
    </message>
    <message>
        <source>Auf dem Datenträger ist kein Platz mehr.</source>
        <translation>There is no space left on the disk.</translation>
    </message>
    <message>
        <source>Die Datei wäre größer, als es hier erlaubt ist.</source>
        <translation>The file would be larger than is allowed here.</translation>
    </message>
    <message>
        <source>Der Datenträger ist schreibgeschützt.</source>
        <translation>The disk is read-only.</translation>
    </message>
    <message>
        <source>Kestrova darf hier nicht schreiben.</source>
        <translation>Kestrova is not allowed to write here.</translation>
    </message>
    <message>
        <source>Darstellung</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Seitenleiste</source>
        <translation>Sidebar</translation>
    </message>
    <message>
        <source>Zwischen Terminal und Bildschirm wechseln</source>
        <translation>Switch Between Terminal and Screen</translation>
    </message>
    <message>
        <source>Schritte</source>
        <translation>Steps</translation>
    </message>
    <message>
        <source>App-ID</source>
        <translation>App ID</translation>
    </message>
    <message>
        <source>%1 kopieren</source>
        <translation>Copy %1</translation>
    </message>
    <message>
        <source>Wünsche für das App-Icon</source>
        <translation>Wishes for the app icon</translation>
    </message>
    <message>
        <source>Screenshots auf %1</source>
        <translation>Screenshots in %1</translation>
    </message>
    <message>
        <source>Du</source>
        <translation>You</translation>
    </message>
    <message>
        <source>Statusmeldung</source>
        <translation>Status message</translation>
    </message>
    <message>
        <source>Fehlermeldung</source>
        <translation>Error message</translation>
    </message>
    <message>
        <source>Chatverlauf</source>
        <translation>Chat history</translation>
    </message>
    <message>
        <source>Nachricht an Kestrova</source>
        <translation>Message to Kestrova</translation>
    </message>
    <message>
        <source>Senden</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Der Verlauf konnte nicht gespeichert werden: %1</source>
        <translation>The history could not be saved: %1</translation>
    </message>
    <message>
        <source>Kestrova arbeitet …</source>
        <translation>Kestrova is working …</translation>
    </message>
    <message>
        <source>Kestrova ist fertig.</source>
        <translation>Kestrova is done.</translation>
    </message>
    <message>
        <source>Schritt %1: erledigt</source>
        <translation>Step %1: done</translation>
    </message>
    <message>
        <source>Schritt %1: offen</source>
        <translation>Step %1: to do</translation>
    </message>
    <message>
        <source>„%1“ ist ein Verweis auf einen anderen Ort. Damit nichts außerhalb des Projekts verändert wird, schreibt Kestrova dort nichts hinein.</source>
        <translation>“%1” is a link to another place. So that nothing outside the project is changed, Kestrova writes nothing there.</translation>
    </message>
    <message>
        <source>„%1“ ließ sich nicht löschen: %2</source>
        <translation>“%1” couldn’t be deleted: %2</translation>
    </message>
    <message>
        <source>Der Ordner „%1“ ließ sich nicht anlegen: %2</source>
        <translation>The folder “%1” couldn’t be created: %2</translation>
    </message>
    <message>
        <source>„%1“ liegt nicht im Projektordner.</source>
        <translation>“%1” isn’t in the project folder.</translation>
    </message>
    <message>
        <source>Die Update-Information ist nicht gültig signiert.</source>
        <translation>The update information isn’t validly signed.</translation>
    </message>
</context>
</TS>
