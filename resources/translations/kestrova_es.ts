<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="de_DE">
<context>
    <name>Kestrova</name>
    <message>
        <source>angemeldet</source>
        <translation>sesión iniciada</translation>
    </message>
    <message>
        <source>nicht angemeldet</source>
        <translation>sin sesión iniciada</translation>
    </message>
    <message>
        <source>Nicht angemeldet</source>
        <translation>Sin sesión iniciada</translation>
    </message>
    <message>
        <source> (API-Schlüssel)</source>
        <translation> (clave de API)</translation>
    </message>
    <message>
        <source>Angemeldet als %1%2</source>
        <translation>Sesión iniciada como %1%2</translation>
    </message>
    <message>
        <source>Sonnet · schnell &amp; gut</source>
        <translation>Sonnet · rápido y bueno</translation>
    </message>
    <message>
        <source>Opus · am stärksten</source>
        <translation>Opus · el más potente</translation>
    </message>
    <message>
        <source>Haiku · am sparsamsten</source>
        <translation>Haiku · el más económico</translation>
    </message>
    <message>
        <source>Claude Code ist nicht installiert. Schau im Bereich „Einrichten“.</source>
        <translation>Claude Code no está instalado. Mira en la sección “Configuración”.</translation>
    </message>
    <message>
        <source>Claude Code konnte nicht starten: %1</source>
        <translation>Claude Code no ha podido iniciarse: %1</translation>
    </message>
    <message>
        <source>Claude Code wurde beendet (Code %1).</source>
        <translation>Claude Code se ha cerrado (código %1).</translation>
    </message>
    <message>
        <source>nicht installiert</source>
        <translation>no instalado</translation>
    </message>
    <message>
        <source>Schreibe %1</source>
        <translation>Escribiendo %1</translation>
    </message>
    <message>
        <source>Ändere %1</source>
        <translation>Cambiando %1</translation>
    </message>
    <message>
        <source>Schaue mir den Screenshot an</source>
        <translation>Mirando la captura de pantalla</translation>
    </message>
    <message>
        <source>Lese %1</source>
        <translation>Leyendo %1</translation>
    </message>
    <message>
        <source>Sehe mich im Projekt um</source>
        <translation>Echando un vistazo al proyecto</translation>
    </message>
    <message>
        <source>Prüfe, ob alles kompiliert</source>
        <translation>Comprobando que todo compila</translation>
    </message>
    <message>
        <source>Führe einen Befehl aus</source>
        <translation>Ejecutando un comando</translation>
    </message>
    <message>
        <source>Plane die nächsten Schritte</source>
        <translation>Planificando los próximos pasos</translation>
    </message>
    <message>
        <source>Schaue mir das Ergebnis an …</source>
        <translation>Revisando el resultado …</translation>
    </message>
    <message>
        <source>Ich bekomme die App gerade nicht fehlerfrei gebaut. Beschreib mir am besten noch einmal, was du möchtest.</source>
        <translation>Ahora mismo no consigo compilar la app sin errores. Lo mejor es que me vuelvas a describir lo que quieres.</translation>
    </message>
    <message>
        <source>Behebe einen Fehler …</source>
        <translation>Corrigiendo un error …</translation>
    </message>
    <message>
        <source>Denke nach …</source>
        <translation>Pensando …</translation>
    </message>
    <message>
        <source>Ich habe mir das Ergebnis angesehen. Sieht gut aus.</source>
        <translation>He revisado el resultado. Tiene buen aspecto.</translation>
    </message>
    <message>
        <source>Ich habe noch etwas nachgebessert.</source>
        <translation>He hecho algunos retoques más.</translation>
    </message>
    <message>
        <source>Neue Version ist fertig.</source>
        <translation>La nueva versión está lista.</translation>
    </message>
    <message>
        <source>Claude Code ist nicht angemeldet. Geh auf „Einrichten“ und tippe bei „Bei Claude angemeldet“ auf „Anmelden“.</source>
        <translation>Claude Code no tiene la sesión iniciada. Ve a “Configuración” y haz clic en “Iniciar sesión” junto a “Sesión iniciada en Claude”.</translation>
    </message>
    <message>
        <source>Deine Claude-Sitzung ist gerade aufgebraucht. Ab %1 geht es hier weiter.</source>
        <translation>Tu sesión de Claude está agotada por ahora. Podrás seguir aquí a partir de %1.</translation>
    </message>
    <message>
        <source>Dein Claude-Kontingent ist gerade aufgebraucht. Es füllt sich nach einiger Zeit wieder auf. Danach geht es hier weiter.</source>
        <translation>Has alcanzado tu límite de uso de Claude por ahora. Se restablece al cabo de un tiempo. Después podrás seguir aquí.</translation>
    </message>
    <message>
        <source>Da ist etwas schiefgegangen: %1</source>
        <translation>Algo ha salido mal: %1</translation>
    </message>
    <message>
        <source>Deine aktuelle Claude-Sitzung ist fast aufgebraucht: noch %1 frei, wieder voll ab %2.</source>
        <translation>Tu sesión actual de Claude está casi agotada: queda un %1, vuelve a estar completa a partir de %2.</translation>
    </message>
    <message>
        <source>Die App lässt sich gerade nicht bauen. Schreib mir kurz, was du zuletzt geändert haben wolltest, dann repariere ich es.</source>
        <translation>Ahora mismo no se puede compilar la app. Cuéntame brevemente qué querías cambiar la última vez y lo arreglo.</translation>
    </message>
    <message>
        <source>Die App läuft jetzt auf %1.</source>
        <translation>La app ya está funcionando en %1.</translation>
    </message>
    <message>
        <source>Nach Updates suchen …</source>
        <translation>Buscar actualizaciones …</translation>
    </message>
    <message>
        <source>Kestrova</source>
        <translation>Kestrova</translation>
    </message>
    <message>
        <source>Über Kestrova</source>
        <translation>Acerca de Kestrova</translation>
    </message>
    <message>
        <source>Einstellungen …</source>
        <translation>Ajustes …</translation>
    </message>
    <message>
        <source>Kestrova beenden</source>
        <translation>Salir de Kestrova</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Wie am Mac</source>
        <translation>Como en el Mac</translation>
    </message>
    <message>
        <source>Kestrova startet kurz neu, um die Sprache zu wechseln.</source>
        <translation>Kestrova se reiniciará un momento para cambiar el idioma.</translation>
    </message>
    <message>
        <source>Neu starten</source>
        <translation>Reiniciar</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Einrichten</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>Meine Apps</source>
        <translation>Mis apps</translation>
    </message>
    <message>
        <source>Neue App</source>
        <translation>Nueva app</translation>
    </message>
    <message>
        <source>Seitenleiste ein- oder ausblenden</source>
        <translation>Mostrar u ocultar la barra lateral</translation>
    </message>
    <message>
        <source>Terminal</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>Terminal ein- oder ausblenden</source>
        <translation>Mostrar u ocultar el Terminal</translation>
    </message>
    <message>
        <source>Wie soll deine App heißen?</source>
        <translation>¿Cómo se va a llamar tu app?</translation>
    </message>
    <message>
        <source>Ein kurzer Arbeitstitel reicht.</source>
        <translation>Basta con un título provisional corto.</translation>
    </message>
    <message>
        <source>z. B. Gießplan</source>
        <translation>p. ej., Plan de riego</translation>
    </message>
    <message>
        <source>Erstellen</source>
        <translation>Crear</translation>
    </message>
    <message>
        <source>Im Finder zeigen</source>
        <translation>Mostrar en Finder</translation>
    </message>
    <message>
        <source>In Xcode öffnen</source>
        <translation>Abrir en Xcode</translation>
    </message>
    <message>
        <source>In den Papierkorb</source>
        <translation>Trasladar a la papelera</translation>
    </message>
    <message>
        <source>Dieses Bild kann ich nicht öffnen. Probier ein PNG oder JPG.</source>
        <translation>No puedo abrir esta imagen. Prueba con un PNG o un JPG.</translation>
    </message>
    <message>
        <source>Das Bild ist zu klein. Es sollte mindestens 1024 × 1024 Pixel haben.</source>
        <translation>La imagen es demasiado pequeña. Debería tener al menos 1024 × 1024 píxeles.</translation>
    </message>
    <message>
        <source>Übernommen. Das Bild ist kleiner als 1024 Pixel und wirkt im App Store vielleicht etwas unscharf.</source>
        <translation>Listo. La imagen mide menos de 1024 píxeles y puede que se vea algo borrosa en el App Store.</translation>
    </message>
    <message>
        <source>Das Icon ist nicht entstanden. Versuch es bitte noch einmal.</source>
        <translation>No se ha creado el icono. Vuelve a intentarlo.</translation>
    </message>
    <message>
        <source>Die App-ID ließ sich nicht speichern, weil das Xcode-Projekt der App nicht geändert werden kann.</source>
        <translation>No se pudo guardar el App ID porque no se puede modificar el proyecto de Xcode de la app.</translation>
    </message>
    <message>
        <source>App Store Connect kennt deine App noch nicht. Leg sie dort einmal an (die Werte stehen unten bei Schritt 5) und tippe dann noch einmal auf „Hochladen“.</source>
        <translation>App Store Connect aún no conoce tu app. Créala allí una vez (los datos están abajo, en el paso 5) y luego vuelve a hacer clic en “Subir”.</translation>
    </message>
    <message>
        <source>Apple möchte, dass du neue Vertragsbedingungen bestätigst. Melde dich bei developer.apple.com an, bestätige sie und versuch es noch einmal.</source>
        <translation>Apple necesita que aceptes nuevas condiciones del contrato. Inicia sesión en developer.apple.com, acéptalas y vuelve a intentarlo.</translation>
    </message>
    <message>
        <source>Zum Hochladen brauchst du eine Mitgliedschaft im Apple Developer Program (99 € im Jahr). Mit einem kostenlosen Account kannst du nur auf deinem iPhone testen.</source>
        <translation>Para subirla necesitas una membresía del Apple Developer Program (99 € al año). Con una cuenta gratuita solo puedes probarla en tu iPhone.</translation>
    </message>
    <message>
        <source>Xcode konnte die App nicht signieren. Öffne Xcode › Einstellungen › Accounts und prüfe, ob deine Apple-ID dort angemeldet ist.</source>
        <translation>Xcode no ha podido firmar la app. Abre Xcode › Settings › Accounts y comprueba que tu ID de Apple tiene la sesión iniciada allí.</translation>
    </message>
    <message>
        <source>Diese Version wurde schon hochgeladen. Probier es einfach noch einmal, die Build-Nummer wird automatisch erhöht.</source>
        <translation>Esta versión ya se ha subido. Simplemente vuelve a intentarlo; el número de build sube automáticamente.</translation>
    </message>
    <message>
        <source>Das Hochladen hat nicht geklappt:
%1</source>
        <translation>No se ha podido subir:
%1</translation>
    </message>
    <message>
        <source>Damit deine App aufs iPhone darf, muss Xcode sie mit deiner Apple-ID signieren. Öffne einmal Xcode › Einstellungen › Accounts und füge dort deine Apple-ID hinzu. Ein kostenloser Account reicht zum Testen.</source>
        <translation>Para que tu app pueda ir al iPhone, Xcode tiene que firmarla con tu ID de Apple. Abre una vez Xcode › Settings › Accounts y añade allí tu ID de Apple. Para probar basta con una cuenta gratuita.</translation>
    </message>
    <message>
        <source>Baue die App-Store-Version …</source>
        <translation>Compilando la versión para el App Store …</translation>
    </message>
    <message>
        <source>Lade zu App Store Connect hoch …</source>
        <translation>Subiendo a App Store Connect …</translation>
    </message>
    <message>
        <source>Ich finde keine Liste der Screenshot-Bildschirme. Tippe noch einmal auf „Screenshots erstellen“.</source>
        <translation>No encuentro la lista de pantallas para las capturas. Vuelve a hacer clic en “Crear capturas de pantalla”.</translation>
    </message>
    <message>
        <source>Kein großer iPhone-Simulator verfügbar. Schau im Bereich „Einrichten“.</source>
        <translation>No hay ningún simulador de iPhone grande disponible. Mira en la sección “Configuración”.</translation>
    </message>
    <message>
        <source>Baue die App …</source>
        <translation>Compilando la app …</translation>
    </message>
    <message>
        <source>Die App lässt sich gerade nicht bauen. Schreib mir im Chat, was zuletzt geändert wurde.</source>
        <translation>Ahora mismo no se puede compilar la app. Escríbeme en el chat qué se cambió por última vez.</translation>
    </message>
    <message>
        <source>Starte den Simulator …</source>
        <translation>Abriendo el simulador …</translation>
    </message>
    <message>
        <source>Screenshot %1 (%2) …</source>
        <translation>Captura %1 (%2) …</translation>
    </message>
    <message>
        <source>Die App ließ sich nicht starten:
%1</source>
        <translation>No se ha podido abrir la app:
%1</translation>
    </message>
    <message>
        <source>Screenshot ging nicht:
%1</source>
        <translation>No se ha podido hacer la captura:
%1</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Untertitel</source>
        <translation>Subtítulo</translation>
    </message>
    <message>
        <source>Werbetext</source>
        <translation>Texto promocional</translation>
    </message>
    <message>
        <source>Beschreibung</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Schlüsselwörter</source>
        <translation>Palabras clave</translation>
    </message>
    <message>
        <source>%1 genutzt</source>
        <translation>%1 usado</translation>
    </message>
    <message>
        <source>Wieder frei ab %1</source>
        <translation>Disponible de nuevo a partir de %1</translation>
    </message>
    <message>
        <source>Wie viel deiner aktuellen Claude-Sitzung schon genutzt ist</source>
        <translation>Cuánto has usado ya de tu sesión actual de Claude</translation>
    </message>
    <message>
        <source>Kontingent</source>
        <translation>Uso</translation>
    </message>
    <message>
        <source>Sitzung: %1 genutzt</source>
        <translation>Sesión: %1 usado</translation>
    </message>
    <message>
        <source>Dein Claude-Kontingent</source>
        <translation>Tu uso de Claude</translation>
    </message>
    <message>
        <source>Aktuelle Sitzung</source>
        <translation>Sesión actual</translation>
    </message>
    <message>
        <source>Diese Woche</source>
        <translation>Esta semana</translation>
    </message>
    <message>
        <source>Gerade aufgebraucht. Es geht weiter, sobald es sich erneuert.</source>
        <translation>Agotado por ahora. Podrás seguir en cuanto se renueve.</translation>
    </message>
    <message>
        <source>Stand: %1</source>
        <translation>Actualizado: %1</translation>
    </message>
    <message>
        <source>Aktualisieren</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Entsperre bitte %1 und versuch es noch einmal.</source>
        <translation>Desbloquea %1 y vuelve a intentarlo.</translation>
    </message>
    <message>
        <source>Auf %1 ist der Entwicklermodus noch aus. Schalte ihn ein unter Einstellungen › Datenschutz &amp; Sicherheit › Entwicklermodus.</source>
        <translation>El modo de desarrollador sigue desactivado en %1. Actívalo en Ajustes › Privacidad y seguridad › Modo de desarrollador.</translation>
    </message>
    <message>
        <source>Fast geschafft: Erlaube auf %1 einmal Apps von dir. Einstellungen › Allgemein › VPN &amp; Geräteverwaltung › deine Apple-ID › Vertrauen. Danach noch einmal tippen.</source>
        <translation>Casi listo: permite una vez tus propias apps en %1. Ajustes › General › VPN y gestión de dispositivos › tu ID de Apple › Confiar. Después, vuelve a intentarlo.</translation>
    </message>
    <message>
        <source>%1 vertraut diesem Mac noch nicht. Entsperre das iPhone und tippe auf „Vertrauen“.</source>
        <translation>%1 aún no confía en este Mac. Desbloquea el iPhone y toca “Confiar”.</translation>
    </message>
    <message>
        <source>Auf dem iPhone hat es nicht geklappt:
%1</source>
        <translation>No ha funcionado en el iPhone:
%1</translation>
    </message>
    <message>
        <source>Auf %1 ist der Entwicklermodus noch aus. Schalte ihn ein unter Einstellungen › Datenschutz &amp; Sicherheit › Entwicklermodus. Das iPhone startet dann einmal neu.</source>
        <translation>El modo de desarrollador sigue desactivado en %1. Actívalo en Ajustes › Privacidad y seguridad › Modo de desarrollador. Después, el iPhone se reiniciará una vez.</translation>
    </message>
    <message>
        <source>Baue die App für %1 …</source>
        <translation>Compilando la app para %1 …</translation>
    </message>
    <message>
        <source>Installiere auf %1 …</source>
        <translation>Instalando en %1 …</translation>
    </message>
    <message>
        <source>Starte die App auf %1 …</source>
        <translation>Abriendo la app en %1 …</translation>
    </message>
    <message>
        <source>Der Update-Server ist gerade nicht erreichbar. Versuch es später noch einmal.</source>
        <translation>Ahora mismo no se puede acceder al servidor de actualizaciones. Vuelve a intentarlo más tarde.</translation>
    </message>
    <message>
        <source>Die Antwort des Update-Servers ist unlesbar.</source>
        <translation>No se puede leer la respuesta del servidor de actualizaciones.</translation>
    </message>
    <message>
        <source>Nach Updates suchen</source>
        <translation>Buscar actualizaciones</translation>
    </message>
    <message>
        <source>Kestrova %1 ist verfügbar. Du hast Version %2.</source>
        <translation>Kestrova %1 está disponible. Tienes la versión %2.</translation>
    </message>
    <message>
        <source>Zur Download-Seite</source>
        <translation>Ir a la página de descarga</translation>
    </message>
    <message>
        <source>Kestrova ist auf dem neuesten Stand (Version %1).</source>
        <translation>Kestrova está actualizado (versión %1).</translation>
    </message>
    <message>
        <source>Die Suche nach Updates hat nicht geklappt.</source>
        <translation>No se han podido buscar actualizaciones.</translation>
    </message>
    <message>
        <source>Der Prozess wurde durch Signal %1 beendet.</source>
        <translation>El proceso terminó por la señal %1.</translation>
    </message>
    <message>
        <source>Der Prozess wurde beendet (Status %1).</source>
        <translation>El proceso terminó (estado %1).</translation>
    </message>
    <message>
        <source>Das Terminal konnte „%1“ nicht starten: %2</source>
        <translation>El Terminal no ha podido iniciar “%1”: %2</translation>
    </message>
    <message>
        <source>Kopieren</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Einfügen</source>
        <translation>Pegar</translation>
    </message>
    <message>
        <source>Alles auswählen</source>
        <translation>Seleccionar todo</translation>
    </message>
    <message>
        <source>Für mich reparieren</source>
        <translation>Arréglalo por mí</translation>
    </message>
    <message>
        <source>Xcode</source>
        <translation>Xcode</translation>
    </message>
    <message>
        <source>Xcode-Komponenten</source>
        <translation>Componentes de Xcode</translation>
    </message>
    <message>
        <source>Claude Code</source>
        <translation>Claude Code</translation>
    </message>
    <message>
        <source>Bei Claude angemeldet</source>
        <translation>Sesión iniciada en Claude</translation>
    </message>
    <message>
        <source>Codex (optional)</source>
        <translation>Codex (opcional)</translation>
    </message>
    <message>
        <source>Wartet auf Xcode.</source>
        <translation>Esperando a Xcode.</translation>
    </message>
    <message>
        <source>Wartet auf Claude Code.</source>
        <translation>Esperando a Claude Code.</translation>
    </message>
    <message>
        <source>Xcode ist installiert, aber nicht ausgewählt.</source>
        <translation>Xcode está instalado, pero no seleccionado.</translation>
    </message>
    <message>
        <source>Xcode fehlt. Es ist kostenlos im Mac App Store (ca. 10 GB, dauert etwas).</source>
        <translation>Falta Xcode. Es gratis en el Mac App Store (unos 10 GB, tarda un poco).</translation>
    </message>
    <message>
        <source>Im App Store öffnen</source>
        <translation>Abrir en el App Store</translation>
    </message>
    <message>
        <source>Die Xcode-Lizenz muss einmal bestätigt werden. Dafür fragt der Mac nach deinem Passwort.</source>
        <translation>Hay que aceptar la licencia de Xcode una vez. Para ello, el Mac te pedirá tu contraseña.</translation>
    </message>
    <message>
        <source>Xcode braucht noch ein paar Zusatzteile. Der Mac fragt nach deinem Passwort.</source>
        <translation>Xcode aún necesita algunos componentes adicionales. El Mac te pedirá tu contraseña.</translation>
    </message>
    <message>
        <source>Bereit</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>Der iOS-Simulator fehlt (ca. 8 GB Download).</source>
        <translation>Falta el simulador de iOS (unos 8 GB de descarga).</translation>
    </message>
    <message>
        <source>Herunterladen</source>
        <translation>Descargar</translation>
    </message>
    <message>
        <source>Kein iPhone-Simulator angelegt.</source>
        <translation>No hay ningún simulador de iPhone creado.</translation>
    </message>
    <message>
        <source>Simulator anlegen</source>
        <translation>Crear simulador</translation>
    </message>
    <message>
        <source>Claude Code ist das Programm, das deine App baut. Es wird mit dem offiziellen Installer von Anthropic installiert.</source>
        <translation>Claude Code es el programa que crea tu app. Se instala con el instalador oficial de Anthropic.</translation>
    </message>
    <message>
        <source>Installieren</source>
        <translation>Instalar</translation>
    </message>
    <message>
        <source>Melde dich in Claude Code mit deinem Claude-Abo an. Das passiert im Browser bei Anthropic, Kestrova sieht dein Passwort nie. Drück im Terminal Return.</source>
        <translation>Inicia sesión en Claude Code con tu suscripción de Claude. Se hace en el navegador, en la web de Anthropic; Kestrova nunca ve tu contraseña. Pulsa Retorno en el Terminal.</translation>
    </message>
    <message>
        <source>Anmelden</source>
        <translation>Iniciar sesión</translation>
    </message>
    <message>
        <source>Kommt bald als zweite Wahl neben Claude.</source>
        <translation>Pronto, como segunda opción junto a Claude.</translation>
    </message>
    <message>
        <source>Erneut prüfen</source>
        <translation>Volver a comprobar</translation>
    </message>
    <message>
        <source>Deine App wird von Claude Code gebaut und über dein eigenes Claude-Abo abgerechnet. Kestrova berechnet dafür nichts extra und sieht deine Zugangsdaten nie.</source>
        <translation>Tu app la crea Claude Code y se factura a través de tu propia suscripción de Claude. Kestrova no cobra nada extra por ello y nunca ve tus datos de acceso.</translation>
    </message>
    <message>
        <source>Alles bereit. Leg links eine neue App an.</source>
        <translation>Todo listo. Crea una app nueva a la izquierda.</translation>
    </message>
    <message>
        <source>Damit Kestrova Apps bauen kann, braucht dein Mac ein paar Dinge. Ich prüfe sie und repariere, was geht.</source>
        <translation>Para que Kestrova pueda crear apps, tu Mac necesita algunas cosas. Las compruebo y arreglo lo que pueda.</translation>
    </message>
    <message>
        <source>Kein iPhone-Simulator gefunden. Schau im Bereich „Einrichten“.</source>
        <translation>No se ha encontrado ningún simulador de iPhone. Mira en la sección “Configuración”.</translation>
    </message>
    <message>
        <source>Starte %1 …</source>
        <translation>Iniciando %1 …</translation>
    </message>
    <message>
        <source>Installieren im Simulator ging nicht:
%1</source>
        <translation>No se ha podido instalar en el simulador:
%1</translation>
    </message>
    <message>
        <source>Die App ist direkt nach dem Start abgestürzt.</source>
        <translation>La app se ha cerrado inesperadamente nada más abrirse.</translation>
    </message>
    <message>
        <source>Bilder (%1)</source>
        <translation>Imágenes (%1)</translation>
    </message>
    <message>
        <source>Ab in den App Store</source>
        <translation>Rumbo al App Store</translation>
    </message>
    <message>
        <source>Wähle ein Bild für dein App-Icon</source>
        <translation>Elige una imagen para el icono de tu app</translation>
    </message>
    <message>
        <source>Hochgeladen. In etwa 15–30 Minuten erscheint der Build in App Store Connect.</source>
        <translation>Subida. El build aparecerá en App Store Connect en unos 15–30 minutos.</translation>
    </message>
    <message>
        <source>Name und App-ID</source>
        <translation>Nombre e ID de la app</translation>
    </message>
    <message>
        <source>App-Icon</source>
        <translation>Icono de la app</translation>
    </message>
    <message>
        <source>Screenshots</source>
        <translation>Capturas de pantalla</translation>
    </message>
    <message>
        <source>Texte für den App Store</source>
        <translation>Textos para el App Store</translation>
    </message>
    <message>
        <source>Hochladen</source>
        <translation>Subir</translation>
    </message>
    <message>
        <source>Zur Prüfung einreichen</source>
        <translation>Enviar para revisión</translation>
    </message>
    <message>
        <source>Ich bereite alles vor, was Apple sehen möchte. Zum Hochladen brauchst du eine Mitgliedschaft im Apple Developer Program (99 € im Jahr).</source>
        <translation>Preparo todo lo que Apple quiere ver. Para subirla necesitas una membresía del Apple Developer Program (99 € al año).</translation>
    </message>
    <message>
        <source>Stopp</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Fertig</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>Arbeite …</source>
        <translation>Trabajando …</translation>
    </message>
    <message>
        <source>de.deinname.app</source>
        <translation>com.tunombre.app</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>Nur Buchstaben, Ziffern, Bindestriche und mindestens zwei Punkte.</source>
        <translation>Solo letras, números y guiones, con al menos dos puntos.</translation>
    </message>
    <message>
        <source>Jede App braucht eine eindeutige Kennung, meist deine Webadresse rückwärts, z. B. de.deinname.%1. Sie lässt sich nach dem ersten Hochladen nicht mehr ändern.</source>
        <translation>Cada app necesita un identificador único, normalmente tu dirección web al revés, p. ej., com.tunombre.%1. No se puede cambiar después de la primera subida.</translation>
    </message>
    <message>
        <source>Eigenes Bild wählen …</source>
        <translation>Elegir una imagen propia …</translation>
    </message>
    <message>
        <source>oder hierher ziehen</source>
        <translation>o arrástrala aquí</translation>
    </message>
    <message>
        <source>Wünsche, z. B. „wärmer, mit einem Schlüssel“ (optional)</source>
        <translation>Ideas, p. ej., “más cálido, con una llave” (opcional)</translation>
    </message>
    <message>
        <source>Ein eigenes Bild wird quadratisch zugeschnitten. Am besten wirkt ein einfaches Motiv ohne Text, die Ecken rundet das iPhone selbst ab.</source>
        <translation>Una imagen propia se recorta en forma cuadrada. Lo que mejor queda es un motivo sencillo sin texto; el iPhone redondea las esquinas por sí solo.</translation>
    </message>
    <message>
        <source>Neu gestalten lassen</source>
        <translation>Rediséñalo por mí</translation>
    </message>
    <message>
        <source>Gestalten lassen</source>
        <translation>Diséñalo por mí</translation>
    </message>
    <message>
        <source>Bild hierher ziehen</source>
        <translation>Arrastra una imagen aquí</translation>
    </message>
    <message>
        <source>In App Store Connect bei deiner App: Build auswählen, Screenshots und Texte einfügen, Datenschutz-Angaben ausfüllen, dann „Zur Prüfung einreichen“. Apple prüft meist innerhalb von 1–2 Tagen.</source>
        <translation>En App Store Connect, en tu app: selecciona el build, añade las capturas de pantalla y los textos, rellena los datos de privacidad y luego “Enviar para revisión”. Apple suele revisarla en 1–2 días.</translation>
    </message>
    <message>
        <source>Hinweise für die Prüfung kopieren</source>
        <translation>Copiar notas para la revisión</translation>
    </message>
    <message>
        <source>Ich zeige die wichtigsten Bildschirme mit Beispielinhalten und fotografiere sie auf dem größten iPhone, in jeder Sprache deiner App.</source>
        <translation>Muestro las pantallas más importantes con contenido de ejemplo y las capturo en el iPhone más grande, en cada idioma de tu app.</translation>
    </message>
    <message>
        <source>Screenshots erstellen</source>
        <translation>Crear capturas de pantalla</translation>
    </message>
    <message>
        <source>Neu erstellen</source>
        <translation>Volver a crear</translation>
    </message>
    <message>
        <source>Apple verlangt einen Link zu einer Datenschutzerklärung. Ich habe eine geschrieben (privacy.html). Ersetze darin CONTACT_EMAIL und stell sie auf eine Webseite, z. B. deine eigene.</source>
        <translation>Apple exige un enlace a una política de privacidad. He escrito una (privacy.html). Sustituye en ella CONTACT_EMAIL y publícala en una web, p. ej., la tuya.</translation>
    </message>
    <message>
        <source>Texte schreiben</source>
        <translation>Escribir textos</translation>
    </message>
    <message>
        <source>Neu schreiben</source>
        <translation>Volver a escribir</translation>
    </message>
    <message>
        <source>Beim ersten Mal legst du die App einmal in App Store Connect an („Neue App“). Diese Angaben brauchst du dort:</source>
        <translation>La primera vez, creas la app una sola vez en App Store Connect (“Nueva app”). Allí necesitarás estos datos:</translation>
    </message>
    <message>
        <source>Bundle-ID</source>
        <translation>ID de paquete</translation>
    </message>
    <message>
        <source>SKU</source>
        <translation>SKU</translation>
    </message>
    <message>
        <source>App Store Connect öffnen</source>
        <translation>Abrir App Store Connect</translation>
    </message>
    <message>
        <source>Neue Version hochladen</source>
        <translation>Subir nueva versión</translation>
    </message>
    <message>
        <source>Zuletzt hochgeladen: %1</source>
        <translation>Última subida: %1</translation>
    </message>
    <message>
        <source>Was soll deine App können?</source>
        <translation>¿Qué debe hacer tu app?</translation>
    </message>
    <message>
        <source>Beschreib deine Idee in ein paar Sätzen: Für wen ist sie, welches Problem löst sie, was soll man darin tun können? Ich baue eine erste Version, starte sie im Simulator und schaue sie mir selbst an.</source>
        <translation>Describe tu idea en unas pocas frases: ¿para quién es, qué problema resuelve, qué se podrá hacer con ella? Crearé una primera versión, la abriré en el simulador y la revisaré por mi cuenta.</translation>
    </message>
    <message>
        <source>Im Simulator ausprobieren</source>
        <translation>Probar en el simulador</translation>
    </message>
    <message>
        <source>Startet die neueste Version im iPhone-Simulator auf deinem Mac</source>
        <translation>Abre la versión más reciente en el simulador de iPhone de tu Mac</translation>
    </message>
    <message>
        <source>Installiert die neueste Version auf deinem angeschlossenen iPhone</source>
        <translation>Instala la versión más reciente en tu iPhone conectado</translation>
    </message>
    <message>
        <source>App Store …</source>
        <translation>App Store …</translation>
    </message>
    <message>
        <source>Icon, Screenshots, Texte und Hochladen</source>
        <translation>Icono, capturas de pantalla, textos y subida</translation>
    </message>
    <message>
        <source>Beschreib deine App oder was sich ändern soll …</source>
        <translation>Describe tu app o lo que quieres cambiar …</translation>
    </message>
    <message>
        <source>Modell</source>
        <translation>Modelo</translation>
    </message>
    <message>
        <source>Welches Claude-Modell deine App baut</source>
        <translation>Qué modelo de Claude crea tu app</translation>
    </message>
    <message>
        <source>Auf „%1“ testen</source>
        <translation>Probar en “%1”</translation>
    </message>
    <message>
        <source>Ablage</source>
        <translation>Archivo</translation>
    </message>
    <message>
        <source>Neues Fenster</source>
        <translation>Nueva ventana</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Das Terminal ist in einem anderen Fenster geöffnet.</source>
        <translation>El Terminal está abierto en otra ventana.</translation>
    </message>
    <message>
        <source>Hierher holen</source>
        <translation>Traer aquí</translation>
    </message>
    <message>
        <source>Dein Claude-Kontingent für diese Woche ist aufgebraucht. Ab %1 geht es hier weiter.</source>
        <translation>Tu cuota de Claude de esta semana está agotada. Podrás seguir aquí a partir de %1.</translation>
    </message>
    <message>
        <source>Auf dem Datenträger ist kein Platz mehr.</source>
        <translation>No queda espacio en el disco.</translation>
    </message>
    <message>
        <source>Die Datei wäre größer, als es hier erlaubt ist.</source>
        <translation>El archivo sería más grande de lo permitido aquí.</translation>
    </message>
    <message>
        <source>Der Datenträger ist schreibgeschützt.</source>
        <translation>El disco está protegido contra escritura.</translation>
    </message>
    <message>
        <source>Kestrova darf hier nicht schreiben.</source>
        <translation>Kestrova no tiene permiso para escribir aquí.</translation>
    </message>
    <message>
        <source>Darstellung</source>
        <translation>Visualización</translation>
    </message>
    <message>
        <source>Seitenleiste</source>
        <translation>Barra lateral</translation>
    </message>
    <message>
        <source>Zwischen Terminal und Bildschirm wechseln</source>
        <translation>Cambiar entre el terminal y la pantalla</translation>
    </message>
    <message>
        <source>Schritte</source>
        <translation>Pasos</translation>
    </message>
    <message>
        <source>App-ID</source>
        <translation>ID de la app</translation>
    </message>
    <message>
        <source>%1 kopieren</source>
        <translation>Copiar %1</translation>
    </message>
    <message>
        <source>Wünsche für das App-Icon</source>
        <translation>Deseos para el icono de la app</translation>
    </message>
    <message>
        <source>Screenshots auf %1</source>
        <translation>Capturas de pantalla en %1</translation>
    </message>
    <message>
        <source>Du</source>
        <translation>Tú</translation>
    </message>
    <message>
        <source>Statusmeldung</source>
        <translation>Mensaje de estado</translation>
    </message>
    <message>
        <source>Fehlermeldung</source>
        <translation>Mensaje de error</translation>
    </message>
    <message>
        <source>Chatverlauf</source>
        <translation>Historial del chat</translation>
    </message>
    <message>
        <source>Nachricht an Kestrova</source>
        <translation>Mensaje para Kestrova</translation>
    </message>
    <message>
        <source>Senden</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>Der Verlauf konnte nicht gespeichert werden: %1</source>
        <translation>No se pudo guardar el historial: %1</translation>
    </message>
    <message>
        <source>Kestrova arbeitet …</source>
        <translation>Kestrova está trabajando …</translation>
    </message>
    <message>
        <source>Kestrova ist fertig.</source>
        <translation>Kestrova ha terminado.</translation>
    </message>
    <message>
        <source>Schritt %1: erledigt</source>
        <translation>Paso %1: hecho</translation>
    </message>
    <message>
        <source>Schritt %1: offen</source>
        <translation>Paso %1: pendiente</translation>
    </message>
    <message>
        <source>„%1“ ist ein Verweis auf einen anderen Ort. Damit nichts außerhalb des Projekts verändert wird, schreibt Kestrova dort nichts hinein.</source>
        <translation>“%1” es un enlace a otro lugar. Para que no se modifique nada fuera del proyecto, Kestrova no escribe nada ahí.</translation>
    </message>
    <message>
        <source>„%1“ ließ sich nicht löschen: %2</source>
        <translation>No se ha podido eliminar “%1”: %2</translation>
    </message>
    <message>
        <source>Der Ordner „%1“ ließ sich nicht anlegen: %2</source>
        <translation>No se ha podido crear la carpeta “%1”: %2</translation>
    </message>
    <message>
        <source>„%1“ liegt nicht im Projektordner.</source>
        <translation>“%1” no está en la carpeta del proyecto.</translation>
    </message>
    <message>
        <source>Die Update-Information ist nicht gültig signiert.</source>
        <translation>La información de actualización no tiene una firma válida.</translation>
    </message>
</context>
</TS>
