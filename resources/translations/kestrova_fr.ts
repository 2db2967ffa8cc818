<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="de_DE">
<context>
    <name>Kestrova</name>
    <message>
        <source>angemeldet</source>
        <translation>connecté</translation>
    </message>
    <message>
        <source>nicht angemeldet</source>
        <translation>non connecté</translation>
    </message>
    <message>
        <source>Nicht angemeldet</source>
        <translation>Non connecté</translation>
    </message>
    <message>
        <source> (API-Schlüssel)</source>
        <translation> (clé API)</translation>
    </message>
    <message>
        <source>Angemeldet als %1%2</source>
        <translation>Connecté en tant que %1%2</translation>
    </message>
    <message>
        <source>Sonnet · schnell &amp; gut</source>
        <translation>Sonnet · rapide et efficace</translation>
    </message>
    <message>
        <source>Opus · am stärksten</source>
        <translation>Opus · le plus puissant</translation>
    </message>
    <message>
        <source>Haiku · am sparsamsten</source>
        <translation>Haiku · le plus économe</translation>
    </message>
    <message>
        <source>Claude Code ist nicht installiert. Schau im Bereich „Einrichten“.</source>
        <translation>Claude Code n’est pas installé. Jette un œil à la section «&#xa0;Configuration&#xa0;».</translation>
    </message>
    <message>
        <source>Claude Code konnte nicht starten: %1</source>
        <translation>Claude Code n’a pas pu démarrer&#xa0;: %1</translation>
    </message>
    <message>
        <source>Claude Code wurde beendet (Code %1).</source>
        <translation>Claude Code s’est arrêté (code %1).</translation>
    </message>
    <message>
        <source>nicht installiert</source>
        <translation>non installé</translation>
    </message>
    <message>
        <source>Schreibe %1</source>
        <translation>J’écris %1</translation>
    </message>
    <message>
        <source>Ändere %1</source>
        <translation>Je modifie %1</translation>
    </message>
    <message>
        <source>Schaue mir den Screenshot an</source>
        <translation>Je regarde la capture d’écran</translation>
    </message>
    <message>
        <source>Lese %1</source>
        <translation>Je lis %1</translation>
    </message>
    <message>
        <source>Sehe mich im Projekt um</source>
        <translation>J’explore le projet</translation>
    </message>
    <message>
        <source>Prüfe, ob alles kompiliert</source>
        <translation>Je vérifie que tout compile</translation>
    </message>
    <message>
        <source>Führe einen Befehl aus</source>
        <translation>J’exécute une commande</translation>
    </message>
    <message>
        <source>Plane die nächsten Schritte</source>
        <translation>Je planifie les prochaines étapes</translation>
    </message>
    <message>
        <source>Schaue mir das Ergebnis an …</source>
        <translation>Je regarde le résultat …</translation>
    </message>
    <message>
        <source>Ich bekomme die App gerade nicht fehlerfrei gebaut. Beschreib mir am besten noch einmal, was du möchtest.</source>
        <translation>Je n’arrive pas à compiler l’app sans erreur pour le moment. Le mieux, c’est de me redire ce que tu veux.</translation>
    </message>
    <message>
        <source>Behebe einen Fehler …</source>
        <translation>Je corrige une erreur …</translation>
    </message>
    <message>
        <source>Denke nach …</source>
        <translation>Je réfléchis …</translation>
    </message>
    <message>
        <source>Ich habe mir das Ergebnis angesehen. Sieht gut aus.</source>
        <translation>J’ai regardé le résultat. Ça a l’air bien.</translation>
    </message>
    <message>
        <source>Ich habe noch etwas nachgebessert.</source>
        <translation>J’ai encore fait quelques retouches.</translation>
    </message>
    <message>
        <source>Neue Version ist fertig.</source>
        <translation>La nouvelle version est prête.</translation>
    </message>
    <message>
        <source>Claude Code ist nicht angemeldet. Geh auf „Einrichten“ und tippe bei „Bei Claude angemeldet“ auf „Anmelden“.</source>
        <translation>Claude Code n’est pas connecté. Va dans «&#xa0;Configuration&#xa0;» et clique sur «&#xa0;Se connecter&#xa0;» à côté de «&#xa0;Connecté à Claude&#xa0;».</translation>
    </message>
    <message>
        <source>Deine Claude-Sitzung ist gerade aufgebraucht. Ab %1 geht es hier weiter.</source>
        <translation>Ta session Claude est épuisée pour le moment. Tu pourras continuer ici à partir de %1.</translation>
    </message>
    <message>
        <source>Dein Claude-Kontingent ist gerade aufgebraucht. Es füllt sich nach einiger Zeit wieder auf. Danach geht es hier weiter.</source>
        <translation>Tu as atteint ta limite d’utilisation de Claude pour le moment. Elle se renouvelle au bout d’un moment. Tu pourras ensuite continuer ici.</translation>
    </message>
    <message>
        <source>Da ist etwas schiefgegangen: %1</source>
        <translation>Quelque chose s’est mal passé&#xa0;: %1</translation>
    </message>
    <message>
        <source>Deine aktuelle Claude-Sitzung ist fast aufgebraucht: noch %1 frei, wieder voll ab %2.</source>
        <translation>Ta session Claude actuelle est presque épuisée&#xa0;: il reste %1, de nouveau pleine à partir de %2.</translation>
    </message>
    <message>
        <source>Die App lässt sich gerade nicht bauen. Schreib mir kurz, was du zuletzt geändert haben wolltest, dann repariere ich es.</source>
        <translation>L’app ne se compile pas pour le moment. Dis-moi en quelques mots ce que tu voulais changer en dernier, et je répare ça.</translation>
    </message>
    <message>
        <source>Die App läuft jetzt auf %1.</source>
        <translation>L’app tourne maintenant sur %1.</translation>
    </message>
    <message>
        <source>Nach Updates suchen …</source>
        <translation>Rechercher des mises à jour …</translation>
    </message>
    <message>
        <source>Kestrova</source>
        <translation>Kestrova</translation>
    </message>
    <message>
        <source>Über Kestrova</source>
        <translation>À propos de Kestrova</translation>
    </message>
    <message>
        <source>Einstellungen …</source>
        <translation>Réglages …</translation>
    </message>
    <message>
        <source>Kestrova beenden</source>
        <translation>Quitter Kestrova</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Wie am Mac</source>
        <translation>Comme sur le Mac</translation>
    </message>
    <message>
        <source>Kestrova startet kurz neu, um die Sprache zu wechseln.</source>
        <translation>Kestrova va redémarrer un instant pour changer de langue.</translation>
    </message>
    <message>
        <source>Neu starten</source>
        <translation>Redémarrer</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Einrichten</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Meine Apps</source>
        <translation>Mes apps</translation>
    </message>
    <message>
        <source>Neue App</source>
        <translation>Nouvelle app</translation>
    </message>
    <message>
        <source>Seitenleiste ein- oder ausblenden</source>
        <translation>Afficher ou masquer la barre latérale</translation>
    </message>
    <message>
        <source>Terminal</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>Terminal ein- oder ausblenden</source>
        <translation>Afficher ou masquer le Terminal</translation>
    </message>
    <message>
        <source>Wie soll deine App heißen?</source>
        <translation>Comment s’appellera ton app&#xa0;?</translation>
    </message>
    <message>
        <source>Ein kurzer Arbeitstitel reicht.</source>
        <translation>Un titre provisoire court suffit.</translation>
    </message>
    <message>
        <source>z. B. Gießplan</source>
        <translation>p. ex. Plan d’arrosage</translation>
    </message>
    <message>
        <source>Erstellen</source>
        <translation>Créer</translation>
    </message>
    <message>
        <source>Im Finder zeigen</source>
        <translation>Afficher dans le Finder</translation>
    </message>
    <message>
        <source>In Xcode öffnen</source>
        <translation>Ouvrir dans Xcode</translation>
    </message>
    <message>
        <source>In den Papierkorb</source>
        <translation>Placer dans la corbeille</translation>
    </message>
    <message>
        <source>Dieses Bild kann ich nicht öffnen. Probier ein PNG oder JPG.</source>
        <translation>Je n’arrive pas à ouvrir cette image. Essaie un PNG ou un JPG.</translation>
    </message>
    <message>
        <source>Das Bild ist zu klein. Es sollte mindestens 1024 × 1024 Pixel haben.</source>
        <translation>L’image est trop petite. Elle devrait faire au moins 1024 × 1024 pixels.</translation>
    </message>
    <message>
        <source>Übernommen. Das Bild ist kleiner als 1024 Pixel und wirkt im App Store vielleicht etwas unscharf.</source>
        <translation>C’est fait. L’image fait moins de 1024 pixels et risque d’être un peu floue dans l’App Store.</translation>
    </message>
    <message>
        <source>Das Icon ist nicht entstanden. Versuch es bitte noch einmal.</source>
        <translation>L’icône n’a pas été créée. Réessaie, s’il te plaît.</translation>
    </message>
    <message>
        <source>Die App-ID ließ sich nicht speichern, weil das Xcode-Projekt der App nicht geändert werden kann.</source>
        <translation>Impossible d’enregistrer l’App ID, car le projet Xcode de l’app ne peut pas être modifié.</translation>
    </message>
    <message>
        <source>App Store Connect kennt deine App noch nicht. Leg sie dort einmal an (die Werte stehen unten bei Schritt 5) und tippe dann noch einmal auf „Hochladen“.</source>
        <translation>App Store Connect ne connaît pas encore ton app. Crée-la une fois là-bas (les valeurs sont plus bas, à l’étape 5), puis clique à nouveau sur «&#xa0;Envoyer&#xa0;».</translation>
    </message>
    <message>
        <source>Apple möchte, dass du neue Vertragsbedingungen bestätigst. Melde dich bei developer.apple.com an, bestätige sie und versuch es noch einmal.</source>
        <translation>Apple te demande d’accepter de nouvelles conditions. Connecte-toi sur developer.apple.com, accepte-les et réessaie.</translation>
    </message>
    <message>
        <source>Zum Hochladen brauchst du eine Mitgliedschaft im Apple Developer Program (99 € im Jahr). Mit einem kostenlosen Account kannst du nur auf deinem iPhone testen.</source>
        <translation>Pour l’envoyer, il te faut une adhésion à l’Apple Developer Program (99 € par an). Avec un compte gratuit, tu peux seulement tester sur ton iPhone.</translation>
    </message>
    <message>
        <source>Xcode konnte die App nicht signieren. Öffne Xcode › Einstellungen › Accounts und prüfe, ob deine Apple-ID dort angemeldet ist.</source>
        <translation>Xcode n’a pas pu signer l’app. Ouvre Xcode › Settings › Accounts et vérifie que ton identifiant Apple y est connecté.</translation>
    </message>
    <message>
        <source>Diese Version wurde schon hochgeladen. Probier es einfach noch einmal, die Build-Nummer wird automatisch erhöht.</source>
        <translation>Cette version a déjà été envoyée. Réessaie simplement, le numéro de build augmente automatiquement.</translation>
    </message>
    <message>
        <source>Das Hochladen hat nicht geklappt:
%1</source>
        <translation>L’envoi n’a pas fonctionné&#xa0;:
%1</translation>
    </message>
    <message>
        <source>Damit deine App aufs iPhone darf, muss Xcode sie mit deiner Apple-ID signieren. Öffne einmal Xcode › Einstellungen › Accounts und füge dort deine Apple-ID hinzu. Ein kostenloser Account reicht zum Testen.</source>
        <translation>Pour que ton app puisse aller sur l’iPhone, Xcode doit la signer avec ton identifiant Apple. Ouvre une fois Xcode › Settings › Accounts et ajoutes-y ton identifiant Apple. Un compte gratuit suffit pour tester.</translation>
    </message>
    <message>
        <source>Baue die App-Store-Version …</source>
        <translation>Je compile la version App Store …</translation>
    </message>
    <message>
        <source>Lade zu App Store Connect hoch …</source>
        <translation>J’envoie vers App Store Connect …</translation>
    </message>
    <message>
        <source>Ich finde keine Liste der Screenshot-Bildschirme. Tippe noch einmal auf „Screenshots erstellen“.</source>
        <translation>Je ne trouve pas la liste des écrans à capturer. Clique à nouveau sur «&#xa0;Créer des captures d’écran&#xa0;».</translation>
    </message>
    <message>
        <source>Kein großer iPhone-Simulator verfügbar. Schau im Bereich „Einrichten“.</source>
        <translation>Aucun grand simulateur d’iPhone disponible. Jette un œil à la section «&#xa0;Configuration&#xa0;».</translation>
    </message>
    <message>
        <source>Baue die App …</source>
        <translation>Je compile l’app …</translation>
    </message>
    <message>
        <source>Die App lässt sich gerade nicht bauen. Schreib mir im Chat, was zuletzt geändert wurde.</source>
        <translation>L’app ne se compile pas pour le moment. Écris-moi dans le chat ce qui a été modifié en dernier.</translation>
    </message>
    <message>
        <source>Starte den Simulator …</source>
        <translation>Je lance le simulateur …</translation>
    </message>
    <message>
        <source>Screenshot %1 (%2) …</source>
        <translation>Capture %1 (%2) …</translation>
    </message>
    <message>
        <source>Die App ließ sich nicht starten:
%1</source>
        <translation>L’app n’a pas pu démarrer&#xa0;:
%1</translation>
    </message>
    <message>
        <source>Screenshot ging nicht:
%1</source>
        <translation>La capture d’écran n’a pas fonctionné&#xa0;:
%1</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Untertitel</source>
        <translation>Sous-titre</translation>
    </message>
    <message>
        <source>Werbetext</source>
        <translation>Texte promotionnel</translation>
    </message>
    <message>
        <source>Beschreibung</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Schlüsselwörter</source>
        <translation>Mots-clés</translation>
    </message>
    <message>
        <source>%1 genutzt</source>
        <translation>%1 utilisé</translation>
    </message>
    <message>
        <source>Wieder frei ab %1</source>
        <translation>De nouveau disponible à partir de %1</translation>
    </message>
    <message>
        <source>Wie viel deiner aktuellen Claude-Sitzung schon genutzt ist</source>
        <translation>La part de ta session Claude actuelle déjà utilisée</translation>
    </message>
    <message>
        <source>Kontingent</source>
        <translation>Utilisation</translation>
    </message>
    <message>
        <source>Sitzung: %1 genutzt</source>
        <translation>Session&#xa0;: %1 utilisé</translation>
    </message>
    <message>
        <source>Dein Claude-Kontingent</source>
        <translation>Ton utilisation de Claude</translation>
    </message>
    <message>
        <source>Aktuelle Sitzung</source>
        <translation>Session actuelle</translation>
    </message>
    <message>
        <source>Diese Woche</source>
        <translation>Cette semaine</translation>
    </message>
    <message>
        <source>Gerade aufgebraucht. Es geht weiter, sobald es sich erneuert.</source>
        <translation>Épuisé pour le moment. Tu pourras continuer dès le renouvellement.</translation>
    </message>
    <message>
        <source>Stand: %1</source>
        <translation>Mis à jour&#xa0;: %1</translation>
    </message>
    <message>
        <source>Aktualisieren</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>Entsperre bitte %1 und versuch es noch einmal.</source>
        <translation>Déverrouille %1 et réessaie.</translation>
    </message>
    <message>
        <source>Auf %1 ist der Entwicklermodus noch aus. Schalte ihn ein unter Einstellungen › Datenschutz &amp; Sicherheit › Entwicklermodus.</source>
        <translation>Le mode développeur est encore désactivé sur %1. Active-le dans Réglages › Confidentialité et sécurité › Mode développeur.</translation>
    </message>
    <message>
        <source>Fast geschafft: Erlaube auf %1 einmal Apps von dir. Einstellungen › Allgemein › VPN &amp; Geräteverwaltung › deine Apple-ID › Vertrauen. Danach noch einmal tippen.</source>
        <translation>Presque fini&#xa0;: autorise une fois tes propres apps sur %1. Réglages › Général › VPN et gestion de l’appareil › ton identifiant Apple › Se fier. Ensuite, réessaie.</translation>
    </message>
    <message>
        <source>%1 vertraut diesem Mac noch nicht. Entsperre das iPhone und tippe auf „Vertrauen“.</source>
        <translation>%1 ne fait pas encore confiance à ce Mac. Déverrouille l’iPhone et touche «&#xa0;Se fier&#xa0;».</translation>
    </message>
    <message>
        <source>Auf dem iPhone hat es nicht geklappt:
%1</source>
        <translation>Ça n’a pas fonctionné sur l’iPhone&#xa0;:
%1</translation>
    </message>
    <message>
        <source>Auf %1 ist der Entwicklermodus noch aus. Schalte ihn ein unter Einstellungen › Datenschutz &amp; Sicherheit › Entwicklermodus. Das iPhone startet dann einmal neu.</source>
        <translation>Le mode développeur est encore désactivé sur %1. Active-le dans Réglages › Confidentialité et sécurité › Mode développeur. L’iPhone redémarrera ensuite une fois.</translation>
    </message>
    <message>
        <source>Baue die App für %1 …</source>
        <translation>Je compile l’app pour %1 …</translation>
    </message>
    <message>
        <source>Installiere auf %1 …</source>
        <translation>J’installe sur %1 …</translation>
    </message>
    <message>
        <source>Starte die App auf %1 …</source>
        <translation>Je lance l’app sur %1 …</translation>
    </message>
    <message>
        <source>Der Update-Server ist gerade nicht erreichbar. Versuch es später noch einmal.</source>
        <translation>Le serveur de mises à jour est injoignable pour le moment. Réessaie plus tard.</translation>
    </message>
    <message>
        <source>Die Antwort des Update-Servers ist unlesbar.</source>
        <translation>La réponse du serveur de mises à jour est illisible.</translation>
    </message>
    <message>
        <source>Nach Updates suchen</source>
        <translation>Rechercher des mises à jour</translation>
    </message>
    <message>
        <source>Kestrova %1 ist verfügbar. Du hast Version %2.</source>
        <translation>Kestrova %1 est disponible. Tu as la version %2.</translation>
    </message>
    <message>
        <source>Zur Download-Seite</source>
        <translation>Aller à la page de téléchargement</translation>
    </message>
    <message>
        <source>Kestrova ist auf dem neuesten Stand (Version %1).</source>
        <translation>Kestrova est à jour (version %1).</translation>
    </message>
    <message>
        <source>Die Suche nach Updates hat nicht geklappt.</source>
        <translation>La recherche de mises à jour n’a pas fonctionné.</translation>
    </message>
    <message>
        <source>Der Prozess wurde durch Signal %1 beendet.</source>
        <translation>Le processus a été arrêté par le signal %1.</translation>
    </message>
    <message>
        <source>Der Prozess wurde beendet (Status %1).</source>
        <translation>Le processus s’est terminé (statut %1).</translation>
    </message>
    <message>
        <source>Das Terminal konnte „%1“ nicht starten: %2</source>
        <translation>Le Terminal n’a pas pu lancer «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
    <message>
        <source>Kopieren</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Einfügen</source>
        <translation>Coller</translation>
    </message>
    <message>
        <source>Alles auswählen</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>Für mich reparieren</source>
        <translation>Réparer pour moi</translation>
    </message>
    <message>
        <source>Xcode</source>
        <translation>Xcode</translation>
    </message>
    <message>
        <source>Xcode-Komponenten</source>
        <translation>Composants Xcode</translation>
    </message>
    <message>
        <source>Claude Code</source>
        <translation>Claude Code</translation>
    </message>
    <message>
        <source>Bei Claude angemeldet</source>
        <translation>Connecté à Claude</translation>
    </message>
    <message>
        <source>Codex (optional)</source>
        <translation>Codex (facultatif)</translation>
    </message>
    <message>
        <source>Wartet auf Xcode.</source>
        <translation>En attente de Xcode.</translation>
    </message>
    <message>
        <source>Wartet auf Claude Code.</source>
        <translation>En attente de Claude Code.</translation>
    </message>
    <message>
        <source>Xcode ist installiert, aber nicht ausgewählt.</source>
        <translation>Xcode est installé, mais pas sélectionné.</translation>
    </message>
    <message>
        <source>Xcode fehlt. Es ist kostenlos im Mac App Store (ca. 10 GB, dauert etwas).</source>
        <translation>Xcode est manquant. Il est gratuit sur le Mac App Store (environ 10 Go, ça prend un moment).</translation>
    </message>
    <message>
        <source>Im App Store öffnen</source>
        <translation>Ouvrir dans l’App Store</translation>
    </message>
    <message>
        <source>Die Xcode-Lizenz muss einmal bestätigt werden. Dafür fragt der Mac nach deinem Passwort.</source>
        <translation>La licence Xcode doit être acceptée une fois. Pour cela, le Mac te demandera ton mot de passe.</translation>
    </message>
    <message>
        <source>Xcode braucht noch ein paar Zusatzteile. Der Mac fragt nach deinem Passwort.</source>
        <translation>Xcode a encore besoin de quelques composants. Le Mac te demandera ton mot de passe.</translation>
    </message>
    <message>
        <source>Bereit</source>
        <translation>Prêt</translation>
    </message>
    <message>
        <source>Der iOS-Simulator fehlt (ca. 8 GB Download).</source>
        <translation>Le simulateur iOS est manquant (environ 8 Go à télécharger).</translation>
    </message>
    <message>
        <source>Herunterladen</source>
        <translation>Télécharger</translation>
    </message>
    <message>
        <source>Kein iPhone-Simulator angelegt.</source>
        <translation>Aucun simulateur d’iPhone n’a été créé.</translation>
    </message>
    <message>
        <source>Simulator anlegen</source>
        <translation>Créer un simulateur</translation>
    </message>
    <message>
        <source>Claude Code ist das Programm, das deine App baut. Es wird mit dem offiziellen Installer von Anthropic installiert.</source>
        <translation>Claude Code est le programme qui construit ton app. Il s’installe avec l’installateur officiel d’Anthropic.</translation>
    </message>
    <message>
        <source>Installieren</source>
        <translation>Installer</translation>
    </message>
    <message>
        <source>Melde dich in Claude Code mit deinem Claude-Abo an. Das passiert im Browser bei Anthropic, Kestrova sieht dein Passwort nie. Drück im Terminal Return.</source>
        <translation>Connecte-toi à Claude Code avec ton abonnement Claude. Cela se passe dans le navigateur, chez Anthropic&#xa0;; Kestrova ne voit jamais ton mot de passe. Appuie sur Retour dans le Terminal.</translation>
    </message>
    <message>
        <source>Anmelden</source>
        <translation>Se connecter</translation>
    </message>
    <message>
        <source>Kommt bald als zweite Wahl neben Claude.</source>
        <translation>Bientôt disponible comme deuxième choix à côté de Claude.</translation>
    </message>
    <message>
        <source>Erneut prüfen</source>
        <translation>Vérifier à nouveau</translation>
    </message>
    <message>
        <source>Deine App wird von Claude Code gebaut und über dein eigenes Claude-Abo abgerechnet. Kestrova berechnet dafür nichts extra und sieht deine Zugangsdaten nie.</source>
        <translation>Ton app est construite par Claude Code et facturée via ton propre abonnement Claude. Kestrova ne facture rien de plus et ne voit jamais tes identifiants.</translation>
    </message>
    <message>
        <source>Alles bereit. Leg links eine neue App an.</source>
        <translation>Tout est prêt. Crée une nouvelle app à gauche.</translation>
    </message>
    <message>
        <source>Damit Kestrova Apps bauen kann, braucht dein Mac ein paar Dinge. Ich prüfe sie und repariere, was geht.</source>
        <translation>Pour que Kestrova puisse construire des apps, ton Mac a besoin de quelques éléments. Je les vérifie et je répare ce qui peut l’être.</translation>
    </message>
    <message>
        <source>Kein iPhone-Simulator gefunden. Schau im Bereich „Einrichten“.</source>
        <translation>Aucun simulateur d’iPhone trouvé. Jette un œil à la section «&#xa0;Configuration&#xa0;».</translation>
    </message>
    <message>
        <source>Starte %1 …</source>
        <translation>Je lance %1 …</translation>
    </message>
    <message>
        <source>Installieren im Simulator ging nicht:
%1</source>
        <translation>L’installation dans le simulateur n’a pas fonctionné&#xa0;:
%1</translation>
    </message>
    <message>
        <source>Die App ist direkt nach dem Start abgestürzt.</source>
        <translation>L’app a planté juste après le démarrage.</translation>
    </message>
    <message>
        <source>Bilder (%1)</source>
        <translation>Images (%1)</translation>
    </message>
    <message>
        <source>Ab in den App Store</source>
        <translation>Direction l’App Store</translation>
    </message>
    <message>
        <source>Wähle ein Bild für dein App-Icon</source>
        <translation>Choisis une image pour l’icône de ton app</translation>
    </message>
    <message>
        <source>Hochgeladen. In etwa 15–30 Minuten erscheint der Build in App Store Connect.</source>
        <translation>C’est envoyé. Le build apparaîtra dans App Store Connect dans 15 à 30 minutes environ.</translation>
    </message>
    <message>
        <source>Name und App-ID</source>
        <translation>Nom et identifiant de l’app</translation>
    </message>
    <message>
        <source>App-Icon</source>
        <translation>Icône de l’app</translation>
    </message>
    <message>
        <source>Screenshots</source>
        <translation>Captures d’écran</translation>
    </message>
    <message>
        <source>Texte für den App Store</source>
        <translation>Textes pour l’App Store</translation>
    </message>
    <message>
        <source>Hochladen</source>
        <translation>Envoyer</translation>
    </message>
    <message>
        <source>Zur Prüfung einreichen</source>
        <translation>Soumettre pour vérification</translation>
    </message>
    <message>
        <source>Ich bereite alles vor, was Apple sehen möchte. Zum Hochladen brauchst du eine Mitgliedschaft im Apple Developer Program (99 € im Jahr).</source>
        <translation>Je prépare tout ce qu’Apple veut voir. Pour l’envoyer, il te faut une adhésion à l’Apple Developer Program (99 € par an).</translation>
    </message>
    <message>
        <source>Stopp</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Fertig</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Arbeite …</source>
        <translation>Je travaille …</translation>
    </message>
    <message>
        <source>de.deinname.app</source>
        <translation>com.tonnom.app</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>Nur Buchstaben, Ziffern, Bindestriche und mindestens zwei Punkte.</source>
        <translation>Uniquement des lettres, des chiffres et des tirets, avec au moins deux points.</translation>
    </message>
    <message>
        <source>Jede App braucht eine eindeutige Kennung, meist deine Webadresse rückwärts, z. B. de.deinname.%1. Sie lässt sich nach dem ersten Hochladen nicht mehr ändern.</source>
        <translation>Chaque app a besoin d’un identifiant unique, en général ton adresse web à l’envers, p. ex. com.tonnom.%1. Il ne peut plus être modifié après le premier envoi.</translation>
    </message>
    <message>
        <source>Eigenes Bild wählen …</source>
        <translation>Choisir ta propre image …</translation>
    </message>
    <message>
        <source>oder hierher ziehen</source>
        <translation>ou glisse-la ici</translation>
    </message>
    <message>
        <source>Wünsche, z. B. „wärmer, mit einem Schlüssel“ (optional)</source>
        <translation>Souhaits, p. ex. «&#xa0;plus chaleureux, avec une clé&#xa0;» (facultatif)</translation>
    </message>
    <message>
        <source>Ein eigenes Bild wird quadratisch zugeschnitten. Am besten wirkt ein einfaches Motiv ohne Text, die Ecken rundet das iPhone selbst ab.</source>
        <translation>Ta propre image est recadrée en carré. Un motif simple sans texte rend le mieux&#xa0;; l’iPhone arrondit lui-même les coins.</translation>
    </message>
    <message>
        <source>Neu gestalten lassen</source>
        <translation>Redessiner pour moi</translation>
    </message>
    <message>
        <source>Gestalten lassen</source>
        <translation>Dessiner pour moi</translation>
    </message>
    <message>
        <source>Bild hierher ziehen</source>
        <translation>Glisse une image ici</translation>
    </message>
    <message>
        <source>In App Store Connect bei deiner App: Build auswählen, Screenshots und Texte einfügen, Datenschutz-Angaben ausfüllen, dann „Zur Prüfung einreichen“. Apple prüft meist innerhalb von 1–2 Tagen.</source>
        <translation>Dans App Store Connect, dans ton app&#xa0;: choisis le build, ajoute les captures d’écran et les textes, remplis les informations de confidentialité, puis «&#xa0;Soumettre pour vérification&#xa0;». Apple vérifie en général en 1 à 2 jours.</translation>
    </message>
    <message>
        <source>Hinweise für die Prüfung kopieren</source>
        <translation>Copier les notes pour la vérification</translation>
    </message>
    <message>
        <source>Ich zeige die wichtigsten Bildschirme mit Beispielinhalten und fotografiere sie auf dem größten iPhone, in jeder Sprache deiner App.</source>
        <translation>Je montre les écrans les plus importants avec des contenus d’exemple et je les capture sur le plus grand iPhone, dans chaque langue de ton app.</translation>
    </message>
    <message>
        <source>Screenshots erstellen</source>
        <translation>Créer des captures d’écran</translation>
    </message>
    <message>
        <source>Neu erstellen</source>
        <translation>Recréer</translation>
    </message>
    <message>
        <source>Apple verlangt einen Link zu einer Datenschutzerklärung. Ich habe eine geschrieben (privacy.html). Ersetze darin CONTACT_EMAIL und stell sie auf eine Webseite, z. B. deine eigene.</source>
        <translation>Apple exige un lien vers une politique de confidentialité. J’en ai rédigé une (privacy.html). Remplaces-y CONTACT_EMAIL et mets-la sur un site web, p. ex. le tien.</translation>
    </message>
    <message>
        <source>Texte schreiben</source>
        <translation>Écrire les textes</translation>
    </message>
    <message>
        <source>Neu schreiben</source>
        <translation>Réécrire</translation>
    </message>
    <message>
        <source>Beim ersten Mal legst du die App einmal in App Store Connect an („Neue App“). Diese Angaben brauchst du dort:</source>
        <translation>La première fois, tu crées l’app une seule fois dans App Store Connect («&#xa0;Nouvelle app&#xa0;»). Tu auras besoin de ces informations&#xa0;:</translation>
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
        <translation>Ouvrir App Store Connect</translation>
    </message>
    <message>
        <source>Neue Version hochladen</source>
        <translation>Envoyer une nouvelle version</translation>
    </message>
    <message>
        <source>Zuletzt hochgeladen: %1</source>
        <translation>Dernier envoi&#xa0;: %1</translation>
    </message>
    <message>
        <source>Was soll deine App können?</source>
        <translation>Que doit faire ton app&#xa0;?</translation>
    </message>
    <message>
        <source>Beschreib deine Idee in ein paar Sätzen: Für wen ist sie, welches Problem löst sie, was soll man darin tun können? Ich baue eine erste Version, starte sie im Simulator und schaue sie mir selbst an.</source>
        <translation>Décris ton idée en quelques phrases&#xa0;: à qui s’adresse-t-elle, quel problème résout-elle, que doit-on pouvoir y faire&#xa0;? Je construis une première version, je la lance dans le simulateur et je la regarde moi-même.</translation>
    </message>
    <message>
        <source>Im Simulator ausprobieren</source>
        <translation>Essayer dans le simulateur</translation>
    </message>
    <message>
        <source>Startet die neueste Version im iPhone-Simulator auf deinem Mac</source>
        <translation>Lance la dernière version dans le simulateur d’iPhone sur ton Mac</translation>
    </message>
    <message>
        <source>Installiert die neueste Version auf deinem angeschlossenen iPhone</source>
        <translation>Installe la dernière version sur ton iPhone connecté</translation>
    </message>
    <message>
        <source>App Store …</source>
        <translation>App Store …</translation>
    </message>
    <message>
        <source>Icon, Screenshots, Texte und Hochladen</source>
        <translation>Icône, captures d’écran, textes et envoi</translation>
    </message>
    <message>
        <source>Beschreib deine App oder was sich ändern soll …</source>
        <translation>Décris ton app ou ce qui doit changer …</translation>
    </message>
    <message>
        <source>Modell</source>
        <translation>Modèle</translation>
    </message>
    <message>
        <source>Welches Claude-Modell deine App baut</source>
        <translation>Le modèle Claude qui construit ton app</translation>
    </message>
    <message>
        <source>Auf „%1“ testen</source>
        <translation>Tester sur «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Ablage</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Neues Fenster</source>
        <translation>Nouvelle fenêtre</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Das Terminal ist in einem anderen Fenster geöffnet.</source>
        <translation>Le Terminal est ouvert dans une autre fenêtre.</translation>
    </message>
    <message>
        <source>Hierher holen</source>
        <translation>Amener ici</translation>
    </message>
    <message>
        <source>Dein Claude-Kontingent für diese Woche ist aufgebraucht. Ab %1 geht es hier weiter.</source>
        <translation>Ton quota Claude de cette semaine est épuisé. Tu pourras continuer ici à partir de %1.</translation>
    </message>
    <message>
        <source>Auf dem Datenträger ist kein Platz mehr.</source>
        <translation>Il n’y a plus de place sur le disque.</translation>
    </message>
    <message>
        <source>Die Datei wäre größer, als es hier erlaubt ist.</source>
        <translation>Le fichier serait plus grand que ce qui est permis ici.</translation>
    </message>
    <message>
        <source>Der Datenträger ist schreibgeschützt.</source>
        <translation>Le disque est protégé en écriture.</translation>
    </message>
    <message>
        <source>Kestrova darf hier nicht schreiben.</source>
        <translation>Kestrova n’a pas le droit d’écrire ici.</translation>
    </message>
    <message>
        <source>Darstellung</source>
        <translation>Présentation</translation>
    </message>
    <message>
        <source>Seitenleiste</source>
        <translation>Barre latérale</translation>
    </message>
    <message>
        <source>Zwischen Terminal und Bildschirm wechseln</source>
        <translation>Passer du terminal à l’écran et inversement</translation>
    </message>
    <message>
        <source>Schritte</source>
        <translation>Étapes</translation>
    </message>
    <message>
        <source>App-ID</source>
        <translation>ID de l’app</translation>
    </message>
    <message>
        <source>%1 kopieren</source>
        <translation>Copier %1</translation>
    </message>
    <message>
        <source>Wünsche für das App-Icon</source>
        <translation>Souhaits pour l’icône de l’app</translation>
    </message>
    <message>
        <source>Screenshots auf %1</source>
        <translation>Captures d’écran en %1</translation>
    </message>
    <message>
        <source>Du</source>
        <translation>Toi</translation>
    </message>
    <message>
        <source>Statusmeldung</source>
        <translation>Message d’état</translation>
    </message>
    <message>
        <source>Fehlermeldung</source>
        <translation>Message d’erreur</translation>
    </message>
    <message>
        <source>Chatverlauf</source>
        <translation>Historique de la discussion</translation>
    </message>
    <message>
        <source>Nachricht an Kestrova</source>
        <translation>Message à Kestrova</translation>
    </message>
    <message>
        <source>Senden</source>
        <translation>Envoyer</translation>
    </message>
    <message>
        <source>Der Verlauf konnte nicht gespeichert werden: %1</source>
        <translation>L’historique n’a pas pu être enregistré : %1</translation>
    </message>
    <message>
        <source>Kestrova arbeitet …</source>
        <translation>Kestrova travaille …</translation>
    </message>
    <message>
        <source>Kestrova ist fertig.</source>
        <translation>Kestrova a terminé.</translation>
    </message>
    <message>
        <source>Schritt %1: erledigt</source>
        <translation>Étape %1 : terminée</translation>
    </message>
    <message>
        <source>Schritt %1: offen</source>
        <translation>Étape %1 : à faire</translation>
    </message>
    <message>
        <source>„%1“ ist ein Verweis auf einen anderen Ort. Damit nichts außerhalb des Projekts verändert wird, schreibt Kestrova dort nichts hinein.</source>
        <translation>« %1 » est un lien vers un autre emplacement. Pour que rien ne soit modifié en dehors du projet, Kestrova n’y écrit rien.</translation>
    </message>
    <message>
        <source>„%1“ ließ sich nicht löschen: %2</source>
        <translation>Impossible de supprimer « %1 » : %2</translation>
    </message>
    <message>
        <source>Der Ordner „%1“ ließ sich nicht anlegen: %2</source>
        <translation>Impossible de créer le dossier « %1 » : %2</translation>
    </message>
    <message>
        <source>„%1“ liegt nicht im Projektordner.</source>
        <translation>« %1 » ne se trouve pas dans le dossier du projet.</translation>
    </message>
    <message>
        <source>Die Update-Information ist nicht gültig signiert.</source>
        <translation>Les informations de mise à jour ne sont pas signées de manière valide.</translation>
    </message>
</context>
</TS>
